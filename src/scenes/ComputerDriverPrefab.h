// ComputerDriverPrefab: computer players from the "drivers" section of tuning.json. Each level
// ("casual", "expert") is one entry of level values; "planner" holds how every driver reads the
// road, and a level's own "planner" block overrides any of those values for that level. A driver is a
// persistent object of its own: it finds its player's car, camera and controls in whatever race runs, so it
// can sit in a race started from the menus as well as from the command line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/input/ComputerDriverLevel.h"
#include "game/input/SwingPlanner.h"

namespace platform {
class World;
}

namespace game {
class ComputerDriver;
}

namespace scenes {

class Tuning;

class ComputerDriverPrefab {
public:
    // The level names a player can be given; "none" means no driver.
    static bool IsLevelName(std::string_view name);
    // The level's values; false (out untouched) for an unknown name.
    static bool LoadLevel(const Tuning& tuning, std::string_view name, game::ComputerDriverLevel& out);
    // How a driver of the named level reads the road: "drivers.planner", with the values of the
    // level's own "planner" block over it (an empty name: the shared values alone).
    static game::SwingPlanner::Settings LoadPlanner(const Tuning& tuning, std::string_view level);

    // A persistent driver for player playerIndex at the named level (not "none"), its random
    // stream seeded from seed. Null for an unknown level.
    static game::ComputerDriver* Build(platform::World& world, int playerIndex, std::string_view level,
                                       uint32_t seed, const Tuning& tuning);
};

} // namespace scenes
