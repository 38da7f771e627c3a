/*
 * Reads both keys in one place and hands them on together, so a key bound to both actions counts
 * as one press. OnKeys then works from the topmost panel down and stops at the first that applies.
 */
#include "game/ui/MenuKeys.h"

#include "game/flow/GameFlow.h"
#include "game/ui/IngameMenu.h"
#include "game/ui/OptionMenu.h"
#include "platform/input/Input.h"

namespace game {

void MenuKeys::Update() {
    const bool pause = platform::Input::GetButtonDown("Pause");
    const bool cancel = platform::Input::GetButtonDown("Cancel");
    if (pause || cancel) OnKeys(pause, cancel);
}

void MenuKeys::OnKeys(bool pausePressed, bool cancelPressed) {
    if (!pausePressed && !cancelPressed) return;
    if (OptionMenu* options = optionMenu.Get(); options && options->isMenuOpen) {
        options->SetOptionMenuGameObject();
        // Returns before the pause state is looked at, so closing the options leaves the race
        // paused.
        return;
    }
    IngameMenu* menu = ingameMenu.Get();
    if (!menu || menu->hasFinishedRace) return;
    if (menu->isPaused) {
        // On another page of the paused menu the press is used up without resuming.
        if (menu->IsMenuShown(0)) menu->Pause(false);
        return;
    }
    const GameFlow* flow = gameManager ? gameManager.Get() : GameFlow::Instance.Get();
    if (pausePressed && flow && flow->IsInGame()) menu->Pause(true);
}

} // namespace game
