#include "game/ui/MainMenu.h"

namespace game {

void MainMenu::GoToMenu(int index) {
    current = index >= 0 && index < static_cast<int>(menus.size()) ? index : -1;
    for (size_t i = 0; i < menus.size(); ++i) {
        platform::GameObject* page = menus[i].Get();
        if (!page) continue;
        const bool show = static_cast<int>(i) == current;
        if (page->ActiveSelf() != show) page->SetActive(show);
    }
}

} // namespace game
