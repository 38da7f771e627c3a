/*
 * Switches menu pages by walking the whole list on each change and comparing every index with the
 * chosen one. Calls about the options page and quitting go on to the game flow object, looked up
 * at the time of the call.
 */
#include "game/ui/MainMenu.h"

#include "game/flow/GameFlow.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace game {

void MainMenu::Awake() {
    menuCount = static_cast<int>(menus.size());
}

GameFlow* MainMenu::Flow() const {
    return gameManager ? gameManager.Get() : GameFlow::Instance.Get();
}

void MainMenu::GoToMenu(int index) {
    const int count = static_cast<int>(menus.size());
    // An index outside the list becomes -1, which equals no i, so the loop below hides every page.
    current = index >= 0 && index < count ? index : -1;
    for (int i = 0; i < count; ++i) {
        platform::GameObject* page = menus[static_cast<size_t>(i)].Get();
        if (!page) continue;
        const bool show = i == current;
        // The parent list may be shorter than the page list; a page without an entry is still
        // shown, and the background stays where it was.
        if (show && current < static_cast<int>(menusBackgroundParent.size())) {
            platform::Transform* parent = menusBackgroundParent[static_cast<size_t>(current)].Get();
            if (platform::GameObject* back = background.Get(); back && parent) {
                back->transform()->SetParent(parent, false);
                // Comes after SetParent because the index counts among the new parent's children.
                back->transform()->SetSiblingIndex(1);
            }
        }
        if (page->ActiveSelf() != show) page->SetActive(show);
    }
}

void MainMenu::GoToOptionMenu() {
    GoToMenu(-1);
    if (GameFlow* flow = Flow()) flow->SetOptionMenuGameObject(true);
}

void MainMenu::CloseApp() {
    if (GameFlow* flow = Flow()) flow->CloseApp();
}

} // namespace game
