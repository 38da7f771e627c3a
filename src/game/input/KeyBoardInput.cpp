/*
 * Polls two axes per player and turns them into slider moves and calls on that player's
 * SliderDelegate. SetPlayerNumber has to size the name and held lists before Update indexes them;
 * the held flags carry key state from one frame to the next.
 */
#include "game/input/KeyBoardInput.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/time/Time.h"

namespace game {

void KeyBoardInput::SetPlayerNumber(int value) {
    playerNumber = value;
    // The lists only grow: going from 4 players to 2 and back to 4 adds nothing and keeps the old
    // held flags.
    for (int k = static_cast<int>(horizontalAxisNames.size()); k < value; ++k) {
        horizontalAxisNames.push_back("Horizontal" + std::to_string(k));
        verticalAxisNames.push_back("Vertical" + std::to_string(k));
        throwHeld.push_back(false);
        aimHeld.push_back(false);
    }
}

void KeyBoardInput::Update() {
    deltaTime = platform::Time::DeltaTime();
    for (int k = 0; k < playerNumber; ++k) {
        const size_t i = static_cast<size_t>(k);
        if (i >= throwHookSlider.size() || i >= sliderDelegate.size()) continue;
        platform::Slider* slider = throwHookSlider[i].Get();
        SliderDelegate* control = sliderDelegate[i].Get();
        if (!slider || !control) continue;

        horizontal = platform::Input::GetAxis(horizontalAxisNames[i]);
        vertical = platform::Input::GetAxis(verticalAxisNames[i]);

        SliderDelegateSound* sound = i < sliderDelegateSound.size() ? sliderDelegateSound[i].Get() : nullptr;
        const bool aiming = std::abs(vertical) > verticalTreshhold && slider->IsInteractable();
        if (aiming) {
            // With verticalMulti 2, a deflection of 0.5 and a frame of 0.02 s, the value moves by
            // 0.02.
            slider->SetValueWithoutNotify(slider->Value() + vertical * verticalMulti * deltaTime);
            control->OnDragSlider();
            if (sound) sound->DOOnDragSliderSound();
        } else if (aimHeld[i] && sound) {
            // Also reached when the slider locks under a held key, since aiming turns false then
            // too.
            sound->OnSliderRelease();
        }
        aimHeld[i] = aiming;
        // At a threshold of 0.5, an axis held at -0.6 asks for a throw in its first frame only;
        // throwHeld blocks the following ones.
        const bool throwing = std::abs(horizontal) > horizontalTreshhold && horizontal <= 0.0f;
        if (std::abs(horizontal) > horizontalTreshhold) {
            if (horizontal > 0.0f)
                control->OnFlipCarClicked();
            else if (!throwHeld[i])
                control->OnSliderRelease();
        }
        // A press counts only once the game clock runs, so one made in a pause is not used up.
        if (deltaTime > 0.0f || !throwing) throwHeld[i] = throwing;
    }
}

} // namespace game
