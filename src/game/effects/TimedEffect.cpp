/*
 * Adds up frame time in curLifeTime, which waking and switching on both reset, and ends through
 * the virtual DoOnDisable.
 */
#include "game/effects/TimedEffect.h"

#include "platform/time/Time.h"

namespace game {

void TimedEffect::DoAwake() {
    Effect::DoAwake();
    curLifeTime = 0.0f;
}

void TimedEffect::DoOnEnable() {
    curLifeTime = 0.0f;
    Effect::DoOnEnable();
}

void TimedEffect::Update() {
    curLifeTime += platform::Time::DeltaTime();
    if (curLifeTime > maxLifeTime) DoOnDisable();
}

} // namespace game
