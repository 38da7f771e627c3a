/*
 * Passes forces and torques on to the rigid body and draws the piece larger as it rises. Awake
 * records the local pose and scale once, OnEnable puts them back on every switch-on, and
 * LateUpdate derives the drawn scale from Height.
 */
#include "game/effects/DebrisPiece.h"

#include <algorithm>

#include "platform/physics/Rigidbody3D.h"
#include "platform/scene/Transform.h"

namespace game {

void DebrisPiece::AddForce(platform::Vector3 force) {
    if (platform::Rigidbody3D* body = thisRigidbody3D.Get())
        body->AddForce(force, platform::Rigidbody3D::ForceMode::Force);
}

void DebrisPiece::AddTorque(platform::Vector3 torque) {
    if (platform::Rigidbody3D* body = thisRigidbody3D.Get())
        body->AddTorque(torque, platform::Rigidbody3D::ForceMode::Force);
}

float DebrisPiece::Height() const {
    const platform::Rigidbody3D* body = thisRigidbody3D.Get();
    if (!body) return 0.0f;
    // +z points into the screen: above the ground is a smaller z.
    return std::max(body->groundPlaneZ - transform()->Position().z, 0.0f);
}

void DebrisPiece::Awake() {
    platform::Transform* t = transform();
    restPosition = t->LocalPosition();
    restRotation = t->LocalRotation();
    restScale = t->LocalScale();
}

void DebrisPiece::OnEnable() {
    platform::Transform* t = transform();
    t->SetLocalPosition(restPosition);
    t->SetLocalRotation(restRotation);
    t->SetLocalScale(restScale);
    // The pose is restored before this, so the ground plane is read at the rest position and not
    // where the last flight ended.
    if (platform::Rigidbody3D* body = thisRigidbody3D.Get()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
        body->groundPlaneZ = t->Position().z;
    }
}

void DebrisPiece::LateUpdate() {
    // At 2 metres with liftScale 0.1 the factor is 1.2. It multiplies restScale, not the current
    // scale, so growth never builds up over frames.
    const float grow = 1.0f + liftScale * Height();
    transform()->SetLocalScale({restScale.x * grow, restScale.y * grow, restScale.z});
}

} // namespace game
