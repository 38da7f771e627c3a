// Each time it is switched on, loads the scene with build index loadLevel straight through the
// platform (no loading screen, no BeforeSceneLoad). The boot scene uses it to move on to the menus.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class LoadLevel : public platform::Component {
public:
    int loadLevel = 1; // designer

    void OnEnable() override;
};

} // namespace game
