// Rigidbody3D: a minimal 3D integrator for loose pieces (wreck parts flying off a car). It moves
// its transform in the physics step: gravity (Physics3D::Gravity, +z is into the screen), forces,
// impulses, drag and spin; it collides with nothing but an optional ground plane z = groundPlaneZ,
// which pieces may not pass (they bounce off it and lose speed). The transform is the position
// state, so code may place the piece at any time.
//
// Units: metres, kilograms, seconds; angular velocity in degrees per second about a world axis.
#pragma once

#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {

class Rigidbody3D : public Component {
public:
    enum class ForceMode {
        Force,          // newtons, over the next step
        Acceleration,   // m/s^2 over the next step, whatever the mass
        Impulse,        // newton-seconds, at once
        VelocityChange, // m/s, at once, whatever the mass
    };

    // Designer values (live: read every step).
    float mass = 1.0f;
    float drag = 0.0f;         // linear damping, 1/s
    float angularDrag = 0.05f; // angular damping, 1/s
    float inertia = 0.1f;      // about any axis, kg m^2 (a solid ball of 1 kg, 0.5 m radius)
    bool useGravity = true;
    bool isKinematic = false; // not moved by the integrator
    bool useGroundPlane = false;
    float groundPlaneZ = 0.0f;
    float groundBounciness = 0.3f; // share of the speed into the ground that comes back
    float groundFriction = 0.5f;   // share of the speed along the ground lost per bounce

    Vector3 Velocity() const { return velocity; }
    void SetVelocity(Vector3 v) { velocity = v; }
    Vector3 AngularVelocity() const { return angularVelocity; }
    void SetAngularVelocity(Vector3 degreesPerSecond) { angularVelocity = degreesPerSecond; }

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // Torque in N m (Force) or angular impulse in N m s (Impulse) about the world axis it points
    // along, counter-clockwise seen from its tip.
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // A push away from position that fades linearly to nothing at radius (full force at the
    // centre; no radius: no fading). upwardsModifier lowers the apparent centre by that much (+z),
    // which lifts the piece towards the camera. Outside the radius nothing happens.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Impulse);

    // Called by Physics3D::Step.
    void Integrate(float dt, Vector3 gravity);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Vector3 velocity{};
    Vector3 angularVelocity{}; // degrees per second
    Vector3 pendingForce{};
    Vector3 pendingAcceleration{};
    Vector3 pendingTorque{};
};

} // namespace platform
