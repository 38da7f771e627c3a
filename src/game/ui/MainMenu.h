// The main menu's page switcher: the menu pages by index (0 the title page); GoToMenu(i) shows page
// i and hides the others, -1 (or any index outside the list) hides every page.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace game {

class MainMenu : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> menus; // designer

    void GoToMenu(int index);
    int CurrentMenu() const { return current; }

private:
    int current = -1;
};

} // namespace game
