/*
 * Polls the cancel button each frame and turns a press into at most one action, trying the options
 * page first and the shown page's back button second. It presses the real button, so the key does
 * whatever that button is set up to do.
 */
#include "game/ui/MainMenuKeys.h"

#include "game/flow/GameManager.h"
#include "game/ui/MainMenu.h"
#include "game/ui/OptionMenu.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace game {

void MainMenuKeys::Update() {
    if (platform::Input::GetButtonDown("Cancel")) OnCancel();
}

void MainMenuKeys::OnCancel() {
    const GameManager* manager = GameManager::Instance.Get();
    if (!manager || manager->currentSceneIndex != manager->mainMenuSceneIndex) return;
    if (OptionMenu* options = optionMenu.Get(); options && options->isMenuOpen) {
        options->SetOptionMenuGameObject();
        return;
    }
    const MainMenu* menu = mainMenu.Get();
    const int page = menu ? menu->CurrentMenu() : -1;
    // Page is -1 when there is no menu or every page is hidden, and the button list may end before
    // the page's index; neither has anything to press.
    if (page < 0 || page >= static_cast<int>(backButtons.size())) return;
    if (platform::Button* back = backButtons[static_cast<size_t>(page)].Get()) back->Press();
}

} // namespace game
