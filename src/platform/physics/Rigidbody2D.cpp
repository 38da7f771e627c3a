/*
 * Keeps the settings and state of a 2D body and hands changes on to Box2D while a body exists.
 * Setters store the value first, so one set without a body is not lost. Velocities are read from
 * the body if there is one, otherwise from the stored state; position and rotation fall back to
 * the transform. Continuous forces and kinematic targets are only queued here, while impulses
 * reach the body at once. Angles are in degrees here and in radians in Box2D.
 */
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "platform/core/Quaternion.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/scene/Transform.h"

namespace platform {

Rigidbody2D::Rigidbody2D() {
    if (PhysicsWorld2D* p = PhysicsWorld2D::Current()) p->NoteBodyMade();
}

Rigidbody2D::~Rigidbody2D() {
    if (PhysicsWorld2D* p = PhysicsWorld2D::Current()) p->NoteBodyGone();
}

void Rigidbody2D::SetBodyType(BodyType type) {
    bodyType = type;
    if (physics) physics->ApplyBodySettings(this);
}

void Rigidbody2D::SetMass(float kilograms) {
    mass = kilograms;
    if (physics) physics->UpdateMass(this);
}

void Rigidbody2D::SetLinearDrag(float drag) {
    linearDrag = drag;
    // Only Box2D gets the clamped value; the field keeps a negative number as given.
    if (body) body->SetLinearDamping(std::max(drag, 0.0f));
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag = drag;
    if (body) body->SetAngularDamping(std::max(drag, 0.0f));
}

void Rigidbody2D::SetFixedRotation(bool value) {
    fixedRotation = value;
    if (physics) physics->ApplyBodySettings(this);
}

void Rigidbody2D::SetContinuousCollision(bool value) {
    continuousCollision = value;
    if (body) body->SetBullet(value);
}

void Rigidbody2D::SetSimulated(bool value) {
    simulated = value;
    if (physics) physics->SetBodySimulated(this, value);
}

// Without a body, a setting of 0 or less reads as 0, because there are no collider areas to
// compute from.
float Rigidbody2D::Mass() const {
    if (body) return body->GetMass();
    return std::max(mass, 0.0f);
}

float Rigidbody2D::Inertia() const {
    return body ? body->GetInertia() : 0.0f;
}

Vector2 Rigidbody2D::WorldCenterOfMass() const {
    if (!body) return Position();
    const b2Vec2 c = body->GetWorldCenter();
    return {c.x, c.y};
}

Vector2 Rigidbody2D::Velocity() const {
    if (!body) return velocityState;
    const b2Vec2 v = body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    velocityState = v;
    if (body) body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::AngularVelocity() const {
    if (!body) return angularVelocityState;
    return body->GetAngularVelocity() * Quaternion::kRadToDeg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocityState = degreesPerSecond;
    if (body) body->SetAngularVelocity(degreesPerSecond * Quaternion::kDegToRad);
}

Vector2 Rigidbody2D::Position() const {
    // A transform that code moved since the last step is where the body is about to be.
    if (!body || transform()->hasChanged) return transform()->Position().XY();
    const b2Vec2 p = body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::Rotation() const {
    // As in Position, a moved transform wins. Box2D does not wrap its angle, so two full turns
    // read as 720.
    if (!body || transform()->hasChanged) return transform()->Rotation().ZAngle();
    return body->GetAngle() * Quaternion::kRadToDeg;
}

void Rigidbody2D::SetPosition(Vector2 position) {
    Transform* t = transform();
    // The body knows only x and y, so the object's depth is carried over.
    t->SetPosition({position.x, position.y, t->Position().z});
    if (body) {
        body->SetTransform(b2Vec2(position.x, position.y), body->GetAngle());
        // Box2D's SetTransform does not wake a sleeping body, which would otherwise hang where it
        // was put.
        body->SetAwake(true);
    }
}

void Rigidbody2D::SetRotation(float degrees) {
    Transform* t = transform();
    const Quaternion rot = t->Rotation();
    // Turns about z by the difference only, which keeps any tilt about the other axes. From 30 to
    // 90 degrees it applies a turn of 60.
    t->SetRotation(Quaternion::FromZAngle(degrees - rot.ZAngle()) * rot);
    if (body) {
        body->SetTransform(body->GetPosition(), degrees * Quaternion::kDegToRad);
        body->SetAwake(true);
    }
}

void Rigidbody2D::MovePosition(Vector2 position) {
    if (bodyType != BodyType::Kinematic) {
        SetPosition(position);
        return;
    }
    // Position and rotation have flags of their own, so both can be asked for in one step. A
    // second call before the step replaces the first target.
    hasMoveTarget = hasMovePosition = true;
    movePosition = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (bodyType != BodyType::Kinematic) {
        SetRotation(degrees);
        return;
    }
    hasMoveTarget = hasMoveRotation = true;
    moveRotation = degrees;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode mode) {
    // A continuous force is queued even without a body; an impulse without one is dropped.
    if (mode == ForceMode::Force) {
        pendingForce += force;
    } else if (body) {
        body->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
    }
}

void Rigidbody2D::AddRelativeForce(Vector2 localForce, ForceMode mode) {
    // At a rotation of 90 degrees a local force of (1, 0) becomes (0, 1) in the world.
    const Vector3 world = Quaternion::FromZAngle(Rotation()).Rotate({localForce.x, localForce.y, 0.0f});
    AddForce(world.XY(), mode);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode mode) {
    if (mode == ForceMode::Force) {
        // Stored one by one rather than summed, since the turning effect depends on the point of
        // each.
        pendingPointForces.push_back({force, worldPoint});
    } else if (body) {
        body->ApplyLinearImpulse(b2Vec2(force.x, force.y), b2Vec2(worldPoint.x, worldPoint.y), true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode mode) {
    if (mode == ForceMode::Force) {
        pendingTorque += torque;
    } else if (body) {
        // Passed on without conversion, unlike the degrees of SetAngularVelocity.
        body->ApplyAngularImpulse(torque, true);
    }
}

bool Rigidbody2D::IsAwake() const {
    return body && body->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (body) body->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    if (body) body->SetAwake(false);
}

void Rigidbody2D::OnEnable() {
    if (PhysicsWorld2D* p = PhysicsWorld2D::Current()) p->AddBody(this);
}

void Rigidbody2D::OnDisable() {
    // Uses the stored world instead of asking for the current one, so nothing happens if the body
    // belongs to none.
    if (physics) physics->RemoveBody(this);
}

void Rigidbody2D::OnDestroy() {
    // Set before the world is told, so it can already see the flag during the call.
    destroying = true;
    if (PhysicsWorld2D* p = PhysicsWorld2D::Current()) p->BodyDestroyed(this);
}

} // namespace platform
