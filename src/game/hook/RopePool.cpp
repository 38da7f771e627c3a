/*
 * Makes the ropes in Start and links each to both pools it uses.
 */
#include "game/hook/RopePool.h"

namespace game {

void RopePool::Awake() {
    createdEffects = {};
    if (_estimatedPoolSize > 0) createdEffects.reserve(static_cast<size_t>(_estimatedPoolSize));
}

void RopePool::Start() {
    InitializePool(_estimatedPoolSize);
}

void RopePool::CreateEffect() {
    EffectPool<RopeScript>::CreateEffect();
    if (RopeScript* rope = lastCreated.Get()) {
        rope->SetRopePool(this);
        // RopeScript::AddNode draws its links from this pool; when it is unset, no nodes are laid.
        rope->SetNodePool(nodePool.Get());
    }
}

} // namespace game
