// Sits on a main-menu button that opens another page of the menu: its click opens menuIndex.
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace game {

class MainMenu;

class MenuPageButton : public platform::Component {
public:
    platform::Ref<MainMenu> mainMenu; // designer
    int menuIndex = 0;                // designer

    void Open();
};

} // namespace game
