/*
 * Builds one game object that keeps the computer players' drivers, filling its component from the
 * tuning by walking the level names in order.
 */
#include "scenes/OpponentsPrefab.h"

#include "game/flow/DontDestroyOnLoadOnce.h"
#include "game/input/ComputerOpponents.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "scenes/ComputerDriverPrefab.h"

namespace scenes {

const std::vector<std::string>& OpponentsPrefab::LevelNames() {
    static const std::vector<std::string> names{"casual", "expert"};
    return names;
}

game::ComputerOpponents* OpponentsPrefab::Build(platform::World& world, const Tuning& tuning, uint32_t seed) {
    platform::GameObject* go = world.CreateGameObject("ComputerOpponents");
    go->AddComponent<game::DontDestroyOnLoadOnce>();
    return go->AddComponent<game::ComputerOpponents>([&](game::ComputerOpponents& o) {
        for (const std::string& name : LevelNames()) {
            game::ComputerOpponents::Level level;
            level.name = name;
            // A level that fails to load is left out, so the list can be shorter than
            // LevelNames(): if only "expert" loads, it sits at index 0, not 1.
            if (!ComputerDriverPrefab::LoadLevel(tuning, name, level.values)) continue;
            level.planner = ComputerDriverPrefab::LoadPlanner(tuning, name);
            o.levels.push_back(level);
        }
        o.seed = seed;
    });
}

} // namespace scenes
