// DebrisPiece: a loose piece of a wreck (a wheel, a door, the bonnet) that the push-and-spin effect
// throws through the engine's 3D rigid body. It is that effect's force receiver: forces and torques
// go to the body as forces over its next step (the effect's "a force is added to the body").
//
// Each time the piece is switched on it lies where it was made (its local pose and scale under the
// explosion) and at rest, so a second blow-up throws it afresh from the car instead of from where
// the last one left it; the ground plane is its height at that moment. While it flies it is drawn
// larger the higher it is (liftScale per metre above the ground), which is how a top-down view
// shows a piece rising towards the camera.
#pragma once

#include "game/effects/ForceReceiver3D.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace platform {
class Rigidbody3D;
}

namespace game {

class DebrisPiece : public ForceReceiver3D {
public:
    // Designer values.
    platform::Ref<platform::Rigidbody3D> thisRigidbody3D;
    float liftScale = 0.0f; // extra drawn size per metre above the ground

    // Taken when the piece is made.
    platform::Vector3 restPosition;
    platform::Quaternion restRotation = platform::Quaternion::Identity();
    platform::Vector3 restScale{1.0f, 1.0f, 1.0f};

    void AddForce(platform::Vector3 force) override;
    void AddTorque(platform::Vector3 torque) override;

    // Metres above the ground plane (0 on it or without a body).
    float Height() const;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
};

} // namespace game
