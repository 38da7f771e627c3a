/*
 * Ties a puff to its pool, so that switching it off also queues it for reuse.
 */
#include "game/effects/SmokeEffect.h"

#include "game/effects/SmokePool.h"
#include "game/race/GameConstants.h"
#include "platform/scene/Transform.h"

namespace game {

void SmokeEffect::SetSmokePool(game::SmokePool* pool) {
    smokePool = pool;
}

void SmokeEffect::ReturnToPool() {
    if (game::SmokePool* pool = smokePool.Get()) pool->ReturnToPool(this);
}

void SmokeEffect::SetScale(platform::Vector3 scale) {
    if (platform::Transform* t = EffectTransform()) t->SetLocalScale(scale);
}

void SmokeEffect::DoOnDisable() {
    // This must precede the base call, which clears isEnabled; a second switch-off then finds the
    // flag off and does not queue the puff twice.
    if (isEnabled) ReturnToPool();
    SetScale(GameConstants::oneVector);
    SpriteAnimationEffect::DoOnDisable();
}

} // namespace game
