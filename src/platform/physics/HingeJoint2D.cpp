/*
 * Keeps the designer's joint settings and passes them to a Box2D joint that PhysicsWorld2D builds
 * and destroys. Settings Box2D can change on a living joint (limits, motor) are stored and pushed
 * straight through; the rest go through MarkDirty, which drops the joint so that the next physics
 * step builds it afresh. Without a native joint the setters still store their values, and the
 * queries answer from the transforms or with 0.
 */
#include "platform/physics/HingeJoint2D.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "platform/core/Quaternion.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Transform.h"

namespace platform {

HingeJoint2D::HingeJoint2D() {
    if (PhysicsWorld2D* p = PhysicsWorld2D::Current()) p->NoteJointMade();
}

HingeJoint2D::~HingeJoint2D() {
    if (PhysicsWorld2D* p = PhysicsWorld2D::Current()) p->NoteJointGone();
}

// IsConnected() reads false from here until a step has rebuilt the joint.
void HingeJoint2D::MarkDirty() {
    if (physics) physics->DestroyNativeJoint(this);
    dirty = true;
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody = body;
    MarkDirty();
}

void HingeJoint2D::SetAnchor(Vector2 value) {
    anchor = value;
    MarkDirty();
}

void HingeJoint2D::SetConnectedAnchor(Vector2 value) {
    connectedAnchor = value;
    MarkDirty();
}

void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool value) {
    autoConfigureConnectedAnchor = value;
    MarkDirty();
}

void HingeJoint2D::SetEnableCollision(bool value) {
    enableCollision = value;
    MarkDirty();
}

void HingeJoint2D::SetUseLimits(bool value) {
    useLimits = value;
    if (joint) joint->EnableLimit(value);
}

void HingeJoint2D::SetLimits(const Limits& value) {
    limits = value;
    // Box2D wants lower <= upper, so min 30 and max -30 go in as -30 and 30 degrees, in radians;
    // the stored limits keep the order given.
    if (joint)
        joint->SetLimits(std::min(value.min, value.max) * Quaternion::kDegToRad,
                         std::max(value.min, value.max) * Quaternion::kDegToRad);
}

void HingeJoint2D::SetUseMotor(bool value) {
    useMotor = value;
    if (joint) joint->EnableMotor(value);
}

void HingeJoint2D::SetMotor(const Motor& value) {
    motor = value;
    if (joint) {
        joint->SetMotorSpeed(value.motorSpeed * Quaternion::kDegToRad);
        joint->SetMaxMotorTorque(std::max(value.maxMotorTorque, 0.0f));
    }
}

float HingeJoint2D::JointAngle() const {
    return joint ? joint->GetJointAngle() * Quaternion::kRadToDeg : 0.0f;
}

float HingeJoint2D::JointSpeed() const {
    return joint ? joint->GetJointSpeed() * Quaternion::kRadToDeg : 0.0f;
}

Vector2 HingeJoint2D::WorldAnchor() const {
    if (joint) {
        const b2Vec2 a = joint->GetAnchorA();
        return {a.x, a.y};
    }
    const Transform* t = transform();
    // Only the position and the turn about z count; scale is left out, as it is for the Box2D
    // anchor.
    const Vector3 p = t->Position() + Quaternion::FromZAngle(t->Rotation().ZAngle()).Rotate(anchor);
    return p.XY();
}

Vector2 HingeJoint2D::ConnectedWorldAnchor() const {
    if (joint) {
        const b2Vec2 b = joint->GetAnchorB();
        return {b.x, b.y};
    }
    if (const Rigidbody2D* other = connectedBody.Get()) {
        const Transform* t = other->transform();
        return (t->Position() + Quaternion::FromZAngle(t->Rotation().ZAngle()).Rotate(connectedAnchor)).XY();
    }
    // With no connected body the anchor is already a world point.
    return connectedAnchor;
}

void HingeJoint2D::OnEnable() {
    if (PhysicsWorld2D* p = PhysicsWorld2D::Current()) p->AddJoint(this);
}

void HingeJoint2D::OnDisable() {
    if (physics) physics->RemoveJoint(this);
}

} // namespace platform
