// The menu scene: the version display over the menu pages. The pages themselves (title, player and
// level selection, best times, tutorial) live on persistent objects of the boot scene.
#pragma once

namespace platform {
class World;
}

namespace scenes {

class MenuScene {
public:
    static bool Build(platform::World& world, int buildIndex);
};

} // namespace scenes
