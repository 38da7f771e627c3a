// OpponentsPrefab: the persistent keeper of the computer players' drivers (game::ComputerOpponents)
// with every level of the "drivers" section of tuning.json ("casual", "expert") and the planner's
// values, read the way --driver reads them (ComputerDriverPrefab).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class World;
}

namespace game {
class ComputerOpponents;
}

namespace scenes {

class Tuning;

class OpponentsPrefab {
public:
    // The levels a player can choose for a computer opponent, weakest first.
    static const std::vector<std::string>& LevelNames();
    static game::ComputerOpponents* Build(platform::World& world, const Tuning& tuning, uint32_t seed = 1);
};

} // namespace scenes
