// SmokeEffect: one smoke puff behind an overheating car, taken from a SmokePool, placed and sized by
// the SmokeEffectSpawner, and handed back to its pool when its life time is over (or its pool
// gathers it before a scene change), with its scale set back to (1, 1, 1).
#pragma once

#include "game/effects/SpriteAnimationEffect.h"
#include "platform/core/Vector3.h"

namespace game {

class SmokePool;

class SmokeEffect : public SpriteAnimationEffect {
public:
    // The pool this puff belongs to; the pool sets it on every puff it makes.
    game::SmokePool* SmokePool() const { return smokePool.Get(); }
    void SetSmokePool(game::SmokePool* pool);

    void ReturnToPool() override;
    void SetScale(platform::Vector3 scale);
    // Back to the pool if it was still on, scale (1, 1, 1), then the sprite animation off.
    void DoOnDisable() override;

private:
    platform::Ref<game::SmokePool> smokePool;
};

} // namespace game
