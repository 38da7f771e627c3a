// Squared distance (every nearer-or-farther question of the race tracking compares squared
// distances; no square roots) and the English ordinal suffix for ranks and laps.
#pragma once

#include <string>

#include "platform/core/Vector3.h"

namespace game {

class GameMath {
public:
    static float SquaredDistance(platform::Vector3 a, platform::Vector3 b) {
        const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
        return dx * dx + dy * dy + dz * dz;
    }
    // "st", "nd", "rd" or "th" for n; 11, 12, 13 (and 111, ...) take "th", zero and negatives "th".
    static const std::string& OrdinalSuffix(int n);
};

} // namespace game
