// The base of every track chooser (the level selection and the high-score browser): a labelled
// track slider whose value is the track index. Showing a track puts its name on the slider and
// makes it the game manager's current track, which loads that track's high-score table. With no
// tracks the slider is locked and nothing is shown.
//
// The panels outlive the scenes and keep their sliders between visits, so a chooser shows its
// track again (and tells the game manager) every time its panel opens: the table that a race
// stores into is always the one of the track on screen.
#pragma once

#include <vector>

#include "game/flow/RaceTrack.h"
#include "game/input/AbstractSliderListener.h"
#include "platform/core/Ref.h"

namespace game {

class GameManager;
class PlayerSlider;

class LevelSelectionMenu : public AbstractSliderListener {
public:
    static constexpr int mapSliderId = 0;

    platform::Ref<PlayerSlider> mapSlider; // designer: value = track index, label = track name
    platform::Ref<GameManager> gameManager;
    std::vector<RaceTrack> raceTracks;

    void Awake() override;
    void OnEnable() override;

    // The largest whole number not above the track slider's value.
    int GetMap() const;
    virtual void UpdateMap();
    void OnSliderMove(int sliderId) override;

protected:
    // The creation step; derived menus extend it.
    virtual void DoAwake();
    // The track shown, or null with no tracks.
    const RaceTrack* ShownTrack() const;

private:
    bool created = false;
};

} // namespace game
