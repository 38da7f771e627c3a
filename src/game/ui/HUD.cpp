/*
 * Passes race display changes on to the clock text, the split-screen images and each player's
 * display, skipping references that are unset. Calls about the race itself go to the game flow
 * found by Flow.
 */
#include "game/ui/HUD.h"

#include "game/flow/GameFlow.h"
#include "game/race/TimeFormatter.h"
#include "game/ui/PlayerHUD.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

GameFlow* HUD::Flow() const {
    return gameManager ? gameManager.Get() : GameFlow::Instance.Get();
}

void HUD::Awake() {
    SetupRaceTrackerHUD();
    // Starts unsplit, so that the images and the players' displays agree from the beginning.
    SetMiddleGroundImage(false);
}

void HUD::SetupRaceTrackerHUD() {
    if (GameFlow* flow = Flow()) flow->SetupRaceTrackerHUD();
}

void HUD::SetMiddleGroundImage(bool show) {
    for (const auto& image : splitScreenImages)
        if (platform::Image* i = image.Get()) i->SetEnabled(show);
    // The split decides where the middle of each player's view is.
    for (const auto& display : playerHUDS)
        if (PlayerHUD* d = display.Get()) d->SetSplitScreen(show);
}

void HUD::UpdateDisplayTime(float seconds) {
    TimeFormatter::FormatTime(seconds, timeBuffer);
    if (platform::Text* t = timeText.Get()) t->SetText(timeBuffer);
}

void HUD::SetOptionMenuGameObject() {
    // The flag is the opposite of this component's own state: false while the HUD is active and
    // enabled, true otherwise.
    if (GameFlow* flow = Flow()) flow->SetOptionMenuGameObject(!IsActiveAndEnabled());
}

} // namespace game
