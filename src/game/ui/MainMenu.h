// The main menu's page switcher: the menu pages by index (0 the title page, 2 the level
// selection); GoToMenu(i) shows page i and hides the others, -1 (or any index outside the list)
// hides every page. The shared background travels with the page that is shown: it is put under
// that page's background parent as its second child, so each page decides what lies beneath it
// (child 0) and what is drawn over it (everything after).
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class Transform;
}

namespace game {

class GameFlow;

class MainMenu : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> menus;                // designer, by index
    std::vector<platform::Ref<platform::Transform>> menusBackgroundParent; // designer, per index
    platform::Ref<platform::GameObject> background;                        // designer
    platform::Ref<GameFlow> gameManager; // designer; GameFlow::Instance when left unset
    int menuCount = 0;                   // length of menus, taken when the menu is created

    void Awake() override;

    void GoToMenu(int index);
    // Hides every page and asks the game manager to open the options page.
    void GoToOptionMenu();
    void CloseApp();
    int CurrentMenu() const { return current; }

private:
    GameFlow* Flow() const;
    int current = -1;
};

} // namespace game
