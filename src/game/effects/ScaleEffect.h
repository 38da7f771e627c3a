// ScaleEffect: an effect that grows its object from the scale it was made with towards endScale at
// scaleSpeed scale units per second of game time. It stops growing once the scale is as long as
// endScale (lengths, not components, are compared), but stays on until it is switched off.
#pragma once

#include "game/effects/Effect.h"
#include "platform/core/Vector3.h"

namespace game {

class ScaleEffect : public Effect {
public:
    platform::Vector3 endScale{1.0f, 1.0f, 1.0f};   // designer
    float scaleSpeed = 0.0f;                        // designer; scale units per second
    platform::Vector3 startScale{1.0f, 1.0f, 1.0f}; // the local scale at creation
    platform::Vector3 curScale{1.0f, 1.0f, 1.0f};
    bool isScaling = false; // the per-frame growth is on

    // The effect off, then the start scale is taken from the object.
    void DoAwake() override;
    // Back to the start scale, growth on, then the effect on.
    void DoOnEnable() override;
    // Growth off, then the effect off.
    void DoOnDisable() override;

    void Update() override;
};

} // namespace game
