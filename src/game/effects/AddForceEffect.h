// AddForceEffect: an effect that sends a loose 3D piece flying when it is switched on: a push along
// the object's right direction and a spin about a random axis, both of a random size between
// forceMin and forceMax.
#pragma once

#include "game/effects/Effect.h"
#include "platform/core/Ref.h"

namespace game {

class ForceReceiver3D;

class AddForceEffect : public Effect {
public:
    platform::Ref<ForceReceiver3D> thisRigidbody; // designer
    float forceMin = 0.0f;                        // designer
    float forceMax = 0.0f;                        // designer

    // The effect on, then the push, then the spin.
    void DoOnEnable() override;
    // The effect off: flag off, object inactive.
    void DoOnDisable() override;
};

} // namespace game
