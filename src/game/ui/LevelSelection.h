// The race set-up page: the track slider with the track's name and cover picture, the laps slider
// with its label, and the start button, which hands the lap count and the track to the game
// manager (it hides the menus and loads the track's scene).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ui/LevelSelectionMenu.h"

namespace platform {
class Image;
class Sprite;
} // namespace platform

namespace game {

class LevelSelection : public LevelSelectionMenu {
public:
    platform::Ref<PlayerSlider> lapsSlider;         // designer: value = lap count
    platform::Ref<platform::Image> mapCoverImage;   // designer: shows the track's cover
    platform::Ref<platform::Image> menuBackgroundImage; // designer: the menus' shared background
    std::string lapString = "Laps: ";               // designer: label prefix of the laps slider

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
