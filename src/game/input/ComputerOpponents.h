// ComputerOpponents: the computer players of the races built from the menus (and from the command
// line's --opponent). The game manager asks it for a driver for every computer car of a race when
// it builds the race, and takes them away again at the teardown, so a driver never outlives its
// race and never sits in the next race on a person's car. Each driver is a ComputerDriver on a
// child object of this one (a persistent object), playing through its player's own axes.
//
// The level values are designer data (the "drivers" section of tuning.json, read by the boot
// scene); seed is the run's seed, so a headless race with an opponent repeats exactly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/input/ComputerDriverLevel.h"
#include "game/input/SwingPlanner.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace game {

class ComputerDriver;

class ComputerOpponents : public platform::Component {
public:
    struct Level {
        std::string name; // "casual", "expert"
        ComputerDriverLevel values;
        SwingPlanner::Settings planner; // the shared planner values with the level's own over them
    };

    // Designer values.
    std::vector<Level> levels;
    uint32_t seed = 1;
    bool logChoices = false; // the drivers print what they saw and chose (--driver-log)

    // The level of that name, or null.
    const Level* FindLevel(std::string_view name) const;
    // A driver for player playerIndex at the named level; null (nothing made) for an unknown level.
    ComputerDriver* Drive(int playerIndex, std::string_view level);
    // Every driver made by Drive goes (at the end of the frame; its axis overrides at once).
    void ReleaseAll();
    int DriverCount() const;

    void OnDestroy() override;

private:
    std::vector<platform::Ref<ComputerDriver>> drivers;
};

} // namespace game
