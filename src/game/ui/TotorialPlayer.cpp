/*
 * Steps through the slides by index, hiding the current one before showing the next, and treats
 * any step outside the list as a skip.
 */
#include "game/ui/TotorialPlayer.h"

#include "game/ui/MainMenu.h"
#include "platform/scene/GameObject.h"

namespace game {

void TotorialPlayer::ShowSlide(int index, bool show) {
    if (index < 0 || index >= static_cast<int>(introObjects.size())) return;
    if (platform::GameObject* slide = introObjects[static_cast<size_t>(index)].Get()) slide->SetActive(show);
}

void TotorialPlayer::PlayNextSlide(int step) {
    // With three slides, a step of 1 from index 2 gives 3 and a step of -1 from index 0 gives -1;
    // both end the tutorial.
    const int target = currentSlide + step;
    if (target >= 0 && target < static_cast<int>(introObjects.size())) {
        ShowSlide(currentSlide, false);
        currentSlide = target;
        ShowSlide(target, true);
        return;
    }
    SkipButton();
}

void TotorialPlayer::SkipButton() {
    ResetTutorial();
    if (MainMenu* menu = mainMenu.Get()) menu->GoToMenu(titleMenu);
}

void TotorialPlayer::ResetTutorial() {
    currentSlide = 0;
    for (int i = 0; i < static_cast<int>(introObjects.size()); ++i) ShowSlide(i, i == 0);
}

} // namespace game
