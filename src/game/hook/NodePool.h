// NodePool: the pool of rope nodes shared by every rope. It makes _estimatedPoolSize nodes just
// before its first frame and tells each node that it belongs here.
#pragma once

#include "game/effects/EffectPool.h"
#include "game/hook/Node.h"

namespace game {

class NodePool : public EffectPool<Node> {
public:
    int _estimatedPoolSize = 0; // designer

    void Awake() override;
    void Start() override;
    void CreateEffect() override;
};

} // namespace game
