// CarPrefab: the recipe of a car with its designer values from the "car" section of tuning.json:
// the body with its collider and trigger collider (the trigger relay feeds the car's tracker), the
// sides, the engine with its running, strained and ignition sound players, the smoke spawner on a
// smoke pool, the explosion with its fireball and blast, the respawn timer, the road detector, the
// paint, the tracker and the sounds of its race events (CarEventSoundsPrefab). Pictures and sounds
// are loaded once, when the recipe is made, and shared by every copy; sounds go to the audio system
// current at that moment.
//
// Damaged or missing values are reported (naming the value) and replaced by built-in ones, so a
// car can always be built. A copy comes out switched off, as every car waits for a race: the game
// manager switches it on and wires it to the rest of the race. The hook thrower, which needs the
// rope pools, is not part of this recipe.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "game/vehicle/CarSide.h"
#include "platform/scene/Prefab.h"

namespace platform {
class Transform;
class World;
} // namespace platform

namespace game {
class SmokePool;
}

namespace scenes {

class Tuning;

class CarPrefab {
public:
    // The car recipe; puffs of its smoke spawner come from smokePool (none when it is null).
    // Asset paths of the tuning resolve inside assetsRoot.
    static platform::Prefab Make(const Tuning& tuning, game::SmokePool* smokePool,
                                 const std::filesystem::path& assetsRoot);
    // The smoke puff template that the cars' smoke pool copies.
    static platform::Prefab SmokePuff(const Tuning& tuning, const std::filesystem::path& assetsRoot);
    // An object with the smoke pool of the cars, under parent or, without one, at the top and kept
    // across scene loads. Its puffs are made just before its first frame.
    static game::SmokePool* BuildSmokePool(platform::World& world, const Tuning& tuning,
                                           const std::filesystem::path& assetsRoot,
                                           platform::Transform* parent = nullptr);
    // The sides of tuning's "car.sides", in flip order; at least two. Entries or values that are
    // missing or damaged are reported and replaced by the built-in ones.
    static std::vector<std::shared_ptr<const game::CarSide>>
    LoadSides(const Tuning& tuning, const std::filesystem::path& assetsRoot);
};

} // namespace scenes
