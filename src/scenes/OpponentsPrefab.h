// OpponentsPrefab: the persistent keeper of the computer players' drivers (game::ComputerOpponents)
// with every level of the "drivers" section of tuning.json ("casual", "expert") and the planner's
// values, read the way --driver reads them (ComputerDriverPrefab).
#pragma once

#include <cstdint>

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
    static game::ComputerOpponents* Build(platform::World& world, const Tuning& tuning, uint32_t seed = 1);
};

} // namespace scenes
