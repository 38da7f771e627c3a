// SmokePool: the pool of smoke puffs. It makes _estimatedPoolSize puffs just before its first frame
// and tells each puff that it belongs here.
#pragma once

#include "game/effects/EffectPool.h"
#include "game/effects/SmokeEffect.h"

namespace game {

class SmokePool : public EffectPool<SmokeEffect> {
public:
    int _estimatedPoolSize = 0; // designer

    void Awake() override;
    void Start() override;
    void CreateEffect() override;
};

} // namespace game
