// TimedEffect: an effect that switches itself off once it has been on for longer than maxLifeTime
// seconds of game time (it stands still while the game is paused). The base of the sound effects,
// the particle bursts and the animations.
#pragma once

#include "game/effects/Effect.h"

namespace game {

class TimedEffect : public Effect {
public:
    float maxLifeTime = 0.0f; // designer; seconds
    float curLifeTime = 0.0f; // seconds on so far

    void DoAwake() override;
    void DoOnEnable() override;
    // Counts only when set after switching on: DoOnEnable starts the count at 0.
    void SetCurLifeTime(float time) { curLifeTime = time; }

    void Update() override;
};

} // namespace game
