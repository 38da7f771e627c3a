/*
 * Turns the slider's position into an index into its own list of tracks and passes the name found
 * there to the slider's label and to the game manager. DoAwake fills that list and fits the slider
 * to it; UpdateMap then reads the position afresh whenever the panel is enabled again or the
 * slider moves.
 */
#include "game/ui/LevelSelectionMenu.h"

#include <cmath>

#include "game/flow/GameManager.h"
#include "game/ui/PlayerSlider.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Slider.h"

namespace game {

void LevelSelectionMenu::Awake() {
    DoAwake();
    // Set after DoAwake, so an OnEnable that comes before the list is filled does nothing.
    created = true;
}

void LevelSelectionMenu::OnEnable() {
    if (created) UpdateMap();
}

void LevelSelectionMenu::DoAwake() {
    gameManager = GameManager::Instance;
    if (!gameManager) platform::Log::Error(gameObject()->name + ": the track chooser has no game manager");
    raceTracks = gameManager ? gameManager->GetRaceTracks() : std::vector<RaceTrack>{};
    platform::Slider* slider = mapSlider ? mapSlider->GetSlider() : nullptr;
    if (!slider) {
        platform::Log::Error(gameObject()->name + ": the track chooser has no track slider");
        return;
    }
    slider->SetWholeNumbers(true);
    slider->SetMinValue(0.0f);
    // The maximum is the last index: 5 tracks give a range of 0 to 4. The empty case is split off
    // because size() - 1 is unsigned and would wrap round to a huge number.
    slider->SetMaxValue(raceTracks.empty() ? 0.0f : static_cast<float>(raceTracks.size() - 1));
    if (raceTracks.empty()) slider->SetInteractable(false);
    slider->SetValue(0.0f);
    UpdateMap();
}

int LevelSelectionMenu::GetMap() const {
    const platform::Slider* slider = mapSlider ? mapSlider->GetSlider() : nullptr;
    return slider ? static_cast<int>(std::floor(slider->Value())) : 0;
}

const RaceTrack* LevelSelectionMenu::ShownTrack() const {
    const int map = GetMap();
    // An empty list ends here too, since index 0 is not below a size of 0.
    if (map < 0 || map >= static_cast<int>(raceTracks.size())) return nullptr;
    // Points into raceTracks, so it is valid only until that list is next changed.
    return &raceTracks[static_cast<size_t>(map)];
}

void LevelSelectionMenu::UpdateMap() {
    const RaceTrack* track = ShownTrack();
    if (!track) return;
    if (PlayerSlider* slider = mapSlider.Get()) slider->SetText(track->thisName);
    if (GameManager* manager = gameManager.Get()) manager->SetCurrentMapName(track->thisName);
}

void LevelSelectionMenu::OnSliderMove(int sliderId) {
    if (sliderId == mapSliderId) UpdateMap();
}

} // namespace game
