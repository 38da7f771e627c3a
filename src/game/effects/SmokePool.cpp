/*
 * Prepares the list of puffs in Awake and fills it in Start.
 */
#include "game/effects/SmokePool.h"

namespace game {

void SmokePool::Awake() {
    createdEffects = {};
    // Cast to size_t, a negative size would become enormous, hence the test.
    if (_estimatedPoolSize > 0) createdEffects.reserve(static_cast<size_t>(_estimatedPoolSize));
}

void SmokePool::Start() {
    InitializePool(_estimatedPoolSize);
}

void SmokePool::CreateEffect() {
    EffectPool<SmokeEffect>::CreateEffect();
    if (SmokeEffect* puff = lastCreated.Get()) puff->SetSmokePool(this);
}

} // namespace game
