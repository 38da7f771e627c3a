// The shared part of the in-race display: the race clock, the images that only show while the
// screen is split, and the per-player arrays (displays, colour elements, slider sounds) that the
// game manager wires to the cars of each race.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class Image;
class Text;
} // namespace platform

namespace game {

class GameFlow;
class KeyBoardInput;
class PlayerHUD;
class PlayUISliderSound;
class SliderDelegateSound;
class UIColor;

class HUD : public platform::Component {
public:
    // All designer-set; index = player index.
    std::vector<platform::Ref<PlayerHUD>> playerHUDS;
    // Spelled with the game namespace: the field carries the class's name.
    std::vector<platform::Ref<game::UIColor>> UIColor;
    std::vector<platform::Ref<PlayUISliderSound>> playUISliderSounds;
    std::vector<platform::Ref<SliderDelegateSound>> sliderDelegateSounds;
    std::vector<platform::Ref<platform::Image>> splitScreenImages;
    platform::Ref<platform::Text> timeText;
    platform::Ref<KeyBoardInput> keyBoardInput;
    // The game manager; GameFlow::Instance when left unset.
    platform::Ref<GameFlow> gameManager;

    void Awake() override;

    void SetMiddleGroundImage(bool show);
    // Handler of the race tracker's clock.
    void UpdateDisplayTime(float seconds);
    void SetupRaceTrackerHUD();
    void SetOptionMenuGameObject();

    const std::vector<platform::Ref<SliderDelegateSound>>& GetSliderDelegateSounds() const {
        return sliderDelegateSounds;
    }
    const std::vector<platform::Ref<game::UIColor>>& GetUIColors() const { return UIColor; }
    const std::vector<platform::Ref<PlayUISliderSound>>& GetPlayUISliderSounds() const {
        return playUISliderSounds;
    }
    platform::Ref<KeyBoardInput> GetKeyBoardInput() const { return keyBoardInput; }

private:
    GameFlow* Flow() const;

    std::string timeBuffer; // reused by every clock update
};

} // namespace game
