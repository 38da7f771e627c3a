// CameraGroundSight: a player's view of the ground. A point counts as seen only when it lies in the
// view rectangle given last (the player's camera as it stood when the driver looked), and a seen
// point is road when the player's own road detector would read it as road.
//
// The ground is read in cells of cellSize metres (at the cell's centre) and each cell's answer is
// kept in a fixed table, since the artwork does not change during a race; the table only answers
// for cells that are on screen now, so it holds nothing a player could not see. It is sized once
// (Reserve) and emptied when full or when the race changes (Forget).
#pragma once

#include <cstdint>
#include <vector>

#include "game/input/GroundSight.h"
#include "game/input/ViewRect.h"
#include "platform/core/Ref.h"

namespace game {

class FrictionDetection;

class CameraGroundSight : public GroundSight {
public:
    platform::Ref<FrictionDetection> detector; // the player's car's road detector
    ViewRect view;
    float cellSize = 0.25f; // metres

    // Room for 2^bits cells.
    void Reserve(int bits);
    void Forget();

    Ground Look(platform::Vector2 worldPoint) const override;
    // The car's own trail: cells it drove over, by game time. A cell driven over between
    // trailFrom and trailTo (seconds) is behind it.
    void MarkDriven(platform::Vector2 worldPoint, float time);
    float trailFrom = 0.0f;
    float trailTo = 0.0f;
    bool IsBehind(platform::Vector2 worldPoint) const override;
    // Through the physics world's walls, for two points both on screen.
    bool WallBetween(platform::Vector2 a, platform::Vector2 b) const override;

private:
    // The slot of the cell holding worldPoint, filled in if new; the cell's centre in centre.
    size_t Slot(platform::Vector2 worldPoint) const;
    mutable std::vector<uint64_t> keys;
    mutable std::vector<uint8_t> values; // 0 empty, else 1 + (road ? 1 : 0)
    mutable std::vector<float> drivenAt;
    mutable size_t used = 0;
};

} // namespace game
