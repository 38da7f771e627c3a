// KeyBoardInput: plays the touch controls from the keyboard or a game pad. Each frame it reads the
// axes "Horizontal<k>" and "Vertical<k>" of every racing player k, in player order, and drives
// that player's SliderDelegate: the vertical axis moves the aim slider (slider units per second at
// full deflection, so nothing moves while the game clock stands still), the horizontal axis asks for
// a flip (positive) or a throw (zero or negative).
//
// A held flip asks every frame (the side detector's cool-down decides). A throw is asked for once per
// press, on the frame the axis passes its threshold: the hook keeps a release pressed during its
// cool-down, so a key still held after a throw must not count as a second press. While the slider is
// locked (the hook reloads) the keys do not aim, as a finger cannot: the slider shows the reload.
//
// Everything then takes the touch road: the router drops requests while play is stopped.
//
// The slider sounds as under a finger: the first aiming frame of a press is the grab (and the drag
// sound follows while the key is held), letting the aim key go is the release. The slider's value is
// set without its change notification (the delegate is told once, below), so the player's
// SliderDelegateSound is told here; a throw hands the slider to the hook, which ends the sound itself.
#pragma once

#include <string>
#include <vector>

#include "game/audio/SliderDelegateSound.h"
#include "game/input/SliderDelegate.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Slider.h"

namespace game {

class KeyBoardInput : public platform::Component {
public:
    std::vector<platform::Ref<platform::Slider>>
        throwHookSlider;                                       // designer: element k is player k's aim slider
    std::vector<platform::Ref<SliderDelegate>> sliderDelegate; // designer: element k is player k's control
    // designer: element k is the sound watcher of player k's aim slider (a player without one aims
    // silently)
    std::vector<platform::Ref<SliderDelegateSound>> sliderDelegateSound;
    float verticalMulti = 1.0f;       // designer: slider units per second at full vertical deflection
    float horizontalTreshhold = 0.5f; // designer: |horizontal| must exceed this to act
    float verticalTreshhold = 0.1f;   // designer: |vertical| must exceed this to act

    // Number of players whose axes are read; written by the game manager at every race build and
    // kept between races. Nothing is read while it is 0.
    int GetPlayerNumber() const { return playerNumber; }
    void SetPlayerNumber(int value);

    void Update() override;

    // The frame's values, kept between the steps of one frame.
    float deltaTime = 0.0f;
    float horizontal = 0.0f;
    float vertical = 0.0f;

private:
    int playerNumber = 0;
    // "Horizontal<k>" and "Vertical<k>", made when the player count grows so a frame allocates nothing.
    std::vector<std::string> horizontalAxisNames;
    std::vector<std::string> verticalAxisNames;
    // Whether player k's throw direction was past its threshold last frame.
    std::vector<bool> throwHeld;
    // Whether player k's aim key moved the slider last frame.
    std::vector<bool> aimHeld;
};

} // namespace game
