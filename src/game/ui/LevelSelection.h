// The race set-up page: the track slider with the track's name and cover picture, the laps slider
// with its label, one row per player slot, and the start button, which hands the lap count, the
// opponents and the ghost choices and the track to the game manager (it hides the menus and loads
// the track's scene).
//
// A slot row is what that slot can choose: a person's slot turns the ghost of the track's best run
// on or off ("Ghost: On"), an empty slot chooses its computer opponent ("Opponent: None", "Casual",
// "Expert"), who drives in the first palette colour no person took and is named after it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/flow/ColorPallet.h"
#include "game/ui/LevelSelectionMenu.h"

namespace platform {
class Image;
class Sprite;
} // namespace platform

namespace game {

class LevelSelection : public LevelSelectionMenu {
public:
    platform::Ref<PlayerSlider> lapsSlider;             // designer: value = lap count
    platform::Ref<platform::Image> mapCoverImage;       // designer: shows the track's cover
    platform::Ref<platform::Image> menuBackgroundImage; // designer: the menus' shared background
    std::string lapString = "Laps: ";                   // designer: label prefix of the laps slider
    // designer: element k is player slot k's row (slider ids firstSlotSliderId + k)
    std::vector<platform::Ref<PlayerSlider>> slotSliders;
    ColorPallet playerColors;                                    // designer: the opponents' colours and names
    std::vector<std::string> opponentLevels{"casual", "expert"}; // designer: the levels after "None"
    static constexpr int firstSlotSliderId = 2;

    // The opponent level chosen for slot k ("" none or a person's slot); whether slot k's person
    // races the ghost.
    std::string OpponentOf(int slot) const;
    bool GhostOf(int slot) const;
    void UpdateSlots();
    void OnEnable() override;

    // The laps slider's value, truncated towards zero.
    int GetLapCount() const;
    void UpdateLaps();
    void UpdateMap() override;
    void OnSliderMove(int sliderId) override;
    void StartMap();

protected:
    void DoAwake() override;

private:
    // Covers are loaded on first show and kept, one per track.
    std::vector<std::shared_ptr<platform::Sprite>> covers;
    // The theme's background behind the menus, likewise per track (tracks of a theme share the file).
    std::vector<std::shared_ptr<platform::Sprite>> backgrounds;
};

} // namespace game
