// Rigidbody2D: puts its GameObject under 2D physics. The Box2D body lives while the component is
// active and enabled; colliders on the object and its children (down to the next Rigidbody2D)
// move with it. Units: metres, kilograms, seconds; angles and angular velocity in degrees
// (counter-clockwise, the same angle as the transform's rotation about z).
//
// The body and the transform are kept in step by PhysicsWorld2D: code that moves the transform
// teleports the body before the next step (a kinematic body with smoothKinematicMoves glides there
// through that step instead, so joints on it are not jerked); after each step the transform of a
// moving body is set from the body.
//
// Designer values are read when the body is made (Awake/OnEnable); to change them afterwards use
// the setters, which apply at once.
#pragma once

#include <vector>

#include "platform/core/Vector2.h"
#include "platform/scene/Component.h"

class b2Body;

namespace platform {

class PhysicsWorld2D;

class Rigidbody2D : public Component {
public:
    // Counted in and out of the running physics world, which keeps room for every body.
    Rigidbody2D();
    ~Rigidbody2D() override;
    enum class BodyType { Dynamic, Kinematic, Static };
    // Force: continuous, in newtons, accumulated until the next physics step and applied through
    // it (several calls in one frame add up). Impulse: in newton-seconds, changes the velocity at
    // once.
    enum class ForceMode { Force, Impulse };

    // Designer values.
    BodyType bodyType = BodyType::Dynamic;
    // Total mass in kg; the colliders' densities only share it out. 0 or less: the mass follows
    // from the densities and areas of the colliders.
    float mass = 1.0f;
    float linearDrag = 0.0f;   // Box2D linear damping, 1/s
    float angularDrag = 0.05f; // Box2D angular damping, 1/s
    bool fixedRotation = false;
    // Continuous collision against moving bodies too (Box2D bullet), so a fast body is never
    // pulled through another one. Against static walls it is always on.
    bool continuousCollision = false;
    // Off: the body stays but takes no part in the simulation (no contacts, no joints, no motion).
    bool simulated = true;
    // Kinematic only: transform moves of up to PhysicsWorld2D::kinematicTeleportDistance (and
    // kinematicTeleportAngle) are reached through velocity over the next step; longer jumps teleport.
    bool smoothKinematicMoves = true;
    // Kinematic only: trigger overlaps with static and other kinematic colliders are reported too
    // (Box2D itself only makes contacts where one body is dynamic).
    bool useFullKinematicContacts = false;

    void SetBodyType(BodyType type);
    void SetMass(float kilograms);
    void SetLinearDrag(float drag);
    void SetAngularDrag(float drag);
    void SetFixedRotation(bool value);
    void SetContinuousCollision(bool value);
    void SetSimulated(bool value);

    // The body's mass in kg (the value set, or the one computed from the colliders).
    float Mass() const;
    // Rotational inertia about the centre of mass, kg m^2.
    float Inertia() const;
    Vector2 WorldCenterOfMass() const;

    Vector2 Velocity() const;
    void SetVelocity(Vector2 metresPerSecond);
    float AngularVelocity() const; // degrees per second
    void SetAngularVelocity(float degreesPerSecond);

    // Read from the body when there is one, otherwise from the transform.
    Vector2 Position() const;
    float Rotation() const; // degrees
    // Moves body and transform at once (a teleport; velocity is kept).
    void SetPosition(Vector2 position);
    void SetRotation(float degrees);
    // Kinematic bodies travel there through the next step (velocity is derived, then restored), so
    // what touches or hangs on them is carried along smoothly. Other bodies teleport.
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);

    void AddForce(Vector2 force, ForceMode mode = ForceMode::Force);
    // Force given in the body's own axes.
    void AddRelativeForce(Vector2 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode mode = ForceMode::Force);
    // Torque in N m (Force) or angular impulse in N m s (Impulse); counter-clockwise positive.
    void AddTorque(float torque, ForceMode mode = ForceMode::Force);

    bool IsAwake() const;
    void WakeUp();
    void Sleep();

    // The Box2D body, or null while switched off.
    b2Body* NativeBody() const { return body; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld2D;

    struct PointForce {
        Vector2 force;
        Vector2 point;
    };

    PhysicsWorld2D* physics = nullptr;
    b2Body* body = nullptr;
    bool destroying = false;

    // Kept while there is no body, applied when it is made.
    Vector2 velocityState{};
    float angularVelocityState = 0.0f;

    // Continuous forces of the coming step.
    Vector2 pendingForce{};
    float pendingTorque = 0.0f;
    std::vector<PointForce> pendingPointForces;

    // Kinematic glide of the coming step.
    bool hasMoveTarget = false;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector2 movePosition{};
    float moveRotation = 0.0f;
    bool gliding = false;
    Vector2 glidePosition{};
    float glideAngle = 0.0f; // radians
    Vector2 savedVelocity{};
    float savedAngularVelocity = 0.0f;
};

} // namespace platform
