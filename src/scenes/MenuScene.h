// The menu scene: the title screen with the version display. The menu pages themselves live on
// persistent objects of the boot scene.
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
