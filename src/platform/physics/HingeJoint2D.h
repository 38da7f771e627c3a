// HingeJoint2D: a Box2D revolute joint that pins a point of this object's Rigidbody2D to a point of
// the connected body, or, with no connected body, to a fixed point in the world. The bodies may
// turn freely about that point unless limits or a motor say otherwise.
//
// The joint is (re)built by PhysicsWorld2D right before a physics step, after the transforms that
// code moved have been given to their bodies, so a node placed and connected in the same frame is
// held where it was placed. Connecting to another body rebuilds it. When either body goes away
// (switched off or destroyed) the Box2D joint goes with it and IsConnected() reads false; it comes
// back when both bodies are there again. A joint whose connected body was destroyed stays loose
// until connectedBody is set again (null pins it to the world point).
//
// Units: anchors in metres in the body's space (not scaled by the transform), angles in degrees,
// motor speed in degrees per second, torque in N m.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/scene/Component.h"

class b2RevoluteJoint;

namespace platform {

class Rigidbody2D;
class PhysicsWorld2D;

class HingeJoint2D : public Component {
public:
    // Counted in and out of the running physics world, which keeps room for every joint.
    HingeJoint2D();
    ~HingeJoint2D() override;
    struct Limits {
        float min = 0.0f; // degrees, relative to the angle between the bodies when the joint was made
        float max = 0.0f;
    };
    struct Motor {
        float motorSpeed = 0.0f;     // degrees per second
        float maxMotorTorque = 0.0f; // N m
    };

    // Designer values.
    Ref<Rigidbody2D> connectedBody; // null: pinned to the world point connectedAnchor
    Vector2 anchor{};               // on this body, in its local space
    Vector2 connectedAnchor{};      // on the connected body (its local space) or in the world
    // On: connectedAnchor is computed whenever the joint is built, so that it starts where the
    // anchor is at that moment (the joint holds the bodies as they are).
    bool autoConfigureConnectedAnchor = true;
    bool enableCollision = false; // whether the two joined bodies still collide with each other
    bool useLimits = false;
    Limits limits;
    bool useMotor = false;
    Motor motor;

    void SetConnectedBody(Rigidbody2D* body);
    Rigidbody2D* ConnectedBody() const { return connectedBody.Get(); }
    void SetAnchor(Vector2 value);
    void SetConnectedAnchor(Vector2 value);
    void SetAutoConfigureConnectedAnchor(bool value);
    void SetEnableCollision(bool value);
    void SetUseLimits(bool value);
    void SetLimits(const Limits& value);
    void SetUseMotor(bool value);
    void SetMotor(const Motor& value);

    // True while a Box2D joint holds the bodies.
    bool IsConnected() const { return joint != nullptr; }
    // Angle of the connected body relative to this one, minus the reference angle (degrees).
    float JointAngle() const;
    float JointSpeed() const; // degrees per second
    // World positions of both anchors (equal while the joint holds).
    Vector2 WorldAnchor() const;
    Vector2 ConnectedWorldAnchor() const;

    b2RevoluteJoint* NativeJoint() const { return joint; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld2D;
    void MarkDirty();

    PhysicsWorld2D* physics = nullptr;
    b2RevoluteJoint* joint = nullptr;
    bool dirty = true;
};

} // namespace platform
