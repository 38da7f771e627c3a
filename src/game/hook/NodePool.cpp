/*
 * Reserves storage on waking and fills the pool in Start.
 */
#include "game/hook/NodePool.h"

namespace game {

void NodePool::Awake() {
    createdEffects = {};
    if (_estimatedPoolSize > 0) createdEffects.reserve(static_cast<size_t>(_estimatedPoolSize));
}

void NodePool::Start() {
    InitializePool(_estimatedPoolSize);
}

void NodePool::CreateEffect() {
    EffectPool<Node>::CreateEffect();
    // Without this link Node::ReturnToPool finds no pool and the node is never reused.
    if (Node* node = lastCreated.Get()) node->SetNodePool(this);
}

} // namespace game
