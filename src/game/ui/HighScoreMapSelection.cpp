/*
 * Extends the track selection so that every map update also reprints the best-times table, and
 * turns player slider moves into an event carrying its value.
 */
#include "game/ui/HighScoreMapSelection.h"

#include "game/ui/HighScoreMenu.h"
#include "game/ui/PlayerSlider.h"
#include "platform/ui/Slider.h"

namespace game {

void HighScoreMapSelection::DoAwake() {
    LevelSelectionMenu::DoAwake();
    UpdateMap();
    UpdatePlayerName();
}

void HighScoreMapSelection::UpdateMap() {
    // The base update runs first, so the print reads the scores after the track change has been
    // handled.
    LevelSelectionMenu::UpdateMap();
    if (HighScoreMenu* menu = highScoreMenu.Get()) menu->UpdateHighScorePrint();
}

void HighScoreMapSelection::OnSliderMove(int sliderId) {
    // Every id other than the map slider's is taken as the player slider.
    if (sliderId == mapSliderId)
        UpdateMap();
    else
        UpdatePlayerName();
}

int HighScoreMapSelection::GetPLayerInt() const {
    const platform::Slider* s = playerSlider ? playerSlider->GetSlider() : nullptr;
    // The value is truncated to a whole number; without a slider, listeners receive 0.
    return s ? static_cast<int>(s->Value()) : 0;
}

void HighScoreMapSelection::UpdatePlayerName() {
    OnPlayerChosen.Invoke(GetPLayerInt());
}

void HighScoreMapSelection::SetPlayerName(const std::string& name) {
    if (PlayerSlider* slider = playerSlider.Get()) slider->SetText(name);
}

} // namespace game
