/*
 * Moves a 3D object with its own integrator instead of Box2D. Impulses and velocity changes act at
 * once, while forces and accelerations add up until Integrate uses and clears them. Being enabled
 * registers the object with Physics3D; being disabled unregisters it and drops what is pending.
 * The ground lies towards larger z, and angular velocity is in degrees per second.
 */
#include "platform/physics/Rigidbody3D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Quaternion.h"
#include "platform/physics/Physics3D.h"
#include "platform/scene/Transform.h"

namespace platform {

void Rigidbody3D::AddForce(Vector3 force, ForceMode mode) {
    // A mass of 0 or less counts as 1, which avoids dividing by zero.
    const float m = mass > 0.0f ? mass : 1.0f;
    switch (mode) {
    case ForceMode::Force: pendingForce += force; break;
    case ForceMode::Acceleration: pendingAcceleration += force; break;
    case ForceMode::Impulse: velocity += force / m; break;
    case ForceMode::VelocityChange: velocity += force; break;
    }
}

void Rigidbody3D::AddTorque(Vector3 torque, ForceMode mode) {
    const float i = inertia > 0.0f ? inertia : 1.0f;
    switch (mode) {
    case ForceMode::Force: pendingTorque += torque; break;
    // Multiplied by the inertia so that the division in Integrate cancels it out.
    case ForceMode::Acceleration: pendingTorque += torque * i; break;
    case ForceMode::Impulse: angularVelocity += torque / i * Quaternion::kRadToDeg; break;
    case ForceMode::VelocityChange: angularVelocity += torque * Quaternion::kRadToDeg; break;
    }
}

void Rigidbody3D::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier,
                                    ForceMode mode) {
    // A positive modifier moves the centre towards larger z, so the push leans more towards the
    // camera.
    const Vector3 centre = position + Vector3{0.0f, 0.0f, upwardsModifier};
    const Vector3 away = transform()->Position() - centre;
    const float dist = away.Magnitude();
    if (radius > 0.0f && dist > radius) return;
    // With radius 4, a distance of 1 leaves 0.75 of the force. Without a radius the force is full
    // at any distance.
    const float falloff = radius > 0.0f ? 1.0f - dist / radius : 1.0f;
    // At the very centre there is no direction; push towards the camera.
    const Vector3 dir = dist > 1e-6f ? away / dist : Vector3{0.0f, 0.0f, -1.0f};
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody3D::Integrate(float dt, Vector3 gravity) {
    if (isKinematic) {
        // Dropped, so they do not all act at once when the body stops being kinematic.
        pendingForce = pendingAcceleration = pendingTorque = {};
        return;
    }
    const float m = mass > 0.0f ? mass : 1.0f;
    const float i = inertia > 0.0f ? inertia : 1.0f;
    Transform* t = transform();

    // Semi-implicit Euler with Box2D-style damping, 1 / (1 + c dt), which never reverses motion.
    Vector3 acc = pendingForce / m + pendingAcceleration;
    if (useGravity) acc += gravity;
    velocity += acc * dt;
    // Drag 2 with a step of 0.5 halves the velocity.
    velocity *= 1.0f / (1.0f + std::max(drag, 0.0f) * dt);
    angularVelocity += pendingTorque / i * (Quaternion::kRadToDeg * dt);
    angularVelocity *= 1.0f / (1.0f + std::max(angularDrag, 0.0f) * dt);
    pendingForce = pendingAcceleration = pendingTorque = {};

    Vector3 pos = t->Position() + velocity * dt;
    if (useGroundPlane && pos.z > groundPlaneZ) {
        pos.z = groundPlaneZ;
        // Only motion into the ground is turned round: a speed of 4 with bounciness 0.5 becomes
        // -2.
        if (velocity.z > 0.0f) velocity.z = -velocity.z * std::clamp(groundBounciness, 0.0f, 1.0f);
        const float keep = 1.0f - std::clamp(groundFriction, 0.0f, 1.0f);
        velocity.x *= keep;
        velocity.y *= keep;
        angularVelocity *= keep;
    }
    const float spin = angularVelocity.Magnitude();
    // A zero vector has no direction to serve as the axis.
    if (spin > 0.0f) {
        t->SetPositionAndRotation(pos, Quaternion::AngleAxis(spin * dt, angularVelocity) * t->Rotation());
    } else {
        t->SetPosition(pos);
    }
}

void Rigidbody3D::Awake() {
    Physics3D::NoteBodyMade();
}

void Rigidbody3D::OnDestroy() {
    Physics3D::NoteBodyGone();
}

void Rigidbody3D::OnEnable() {
    Physics3D::Register(this);
}

void Rigidbody3D::OnDisable() {
    Physics3D::Unregister(this);
    pendingForce = pendingAcceleration = pendingTorque = {};
}

} // namespace platform
