// ForceReceiver3D: what the push-and-spin effect needs of a loose piece's 3D rigid body: add a
// force and a torque. The engine's 3D rigid body (or a small adapter on the same object) provides
// it, so the effect does not depend on how that body integrates.
#pragma once

#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"

namespace game {

class ForceReceiver3D : public platform::Component {
public:
    virtual void AddForce(platform::Vector3 force) = 0;
    virtual void AddTorque(platform::Vector3 torque) = 0;
};

} // namespace game
