/*
 * Turns a level name into a configured driver on a child object and keeps a reference to it, which
 * ReleaseAll uses to remove the driver and DriverCount to count those still there. Both skip a
 * reference whose driver has already gone.
 */
#include "game/input/ComputerOpponents.h"

#include "game/input/ComputerDriver.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace game {

const ComputerOpponents::Level* ComputerOpponents::FindLevel(std::string_view name) const {
    // The first match wins if two levels share a name. The pointer leads into levels, so it must
    // not be kept across a change to that vector.
    for (const Level& level : levels)
        if (level.name == name) return &level;
    return nullptr;
}

ComputerDriver* ComputerOpponents::Drive(int playerIndex, std::string_view name) {
    const Level* level = FindLevel(name);
    if (!level) return nullptr;
    platform::GameObject* go = world()->CreateGameObject(
        "ComputerDriver " + std::to_string(playerIndex) + " (" + level->name + ")", transform());
    auto* driver = go->AddComponent<ComputerDriver>([&](ComputerDriver& d) {
        d.playerID = playerIndex;
        // Copied by value, so later edits to levels do not reach this driver.
        d.level = level->values;
        d.planner = level->planner;
        d.seed = seed;
        d.logChoices = logChoices;
    });
    drivers.emplace_back(driver);
    return driver;
}

void ComputerOpponents::ReleaseAll() {
    for (const auto& ref : drivers)
        if (ComputerDriver* driver = ref.Get()) {
            // Switched off now, so its axes are the devices' again before the next race reads them.
            driver->gameObject()->SetActive(false);
            world()->Destroy(driver->gameObject());
        }
    drivers.clear();
}

int ComputerOpponents::DriverCount() const {
    int n = 0;
    for (const auto& ref : drivers)
        if (ref) ++n;
    return n;
}

void ComputerOpponents::OnDestroy() {
    drivers.clear();
}

} // namespace game
