// A checkpoint that can be passed on several routes. Every route has its own checkpoint object
// (with its own exit area); numbering gives all of them this checkpoint's number, and the distance
// to the checkpoint is the distance to the nearest route. Route positions are taken once, when the
// checkpoints are numbered. With no routes it behaves exactly like a plain checkpoint.
#pragma once

#include <vector>

#include "game/race/Checkpoint.h"

namespace game {

class AlternativeCheckPoint : public Checkpoint {
public:
    std::vector<platform::Ref<Checkpoint>> alternativeCheckPoints; // designer, one per route
    std::vector<platform::Vector3> alternativeCheckPointsPositions;
    std::vector<float> alternativeCheckPointsDistances;
    int alternativeCheckPointsLength = 0;
    float closetCheckPoint = 0.0f;
    int closetCheckPointI = 0;

    void SetId(int newId) override;
    float GetClosestCheckPointPosition(platform::Vector3 p) override;
};

} // namespace game
