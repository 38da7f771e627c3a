// RopePool: the pool of grappling ropes. It makes _estimatedPoolSize ropes just before its first
// frame; each rope it makes returns here and takes its nodes from nodePool.
#pragma once

#include "game/effects/EffectPool.h"
#include "game/hook/NodePool.h"
#include "game/hook/RopeScript.h"
#include "platform/core/Ref.h"

namespace game {

class RopePool : public EffectPool<RopeScript> {
public:
    platform::Ref<game::NodePool> nodePool; // designer
    int _estimatedPoolSize = 0;             // designer

    void Awake() override;
    void Start() override;
    void CreateEffect() override;
};

} // namespace game
