// PlayUISliderSound: plays a slider's sounds from the events of its SliderDelegateSound on the three
// players of a SliderSoundPlayer: place 0 the grab sound, place 1 the drag sound (which starts
// 0.301 s of real time after the grab, so it also runs while the game is paused), place 2 the
// release sound. A race player's slider sounds through the sound player on that player's car, which
// the game manager hands over; a menu slider through the one menu sound player.
//
// Idle (hasClicked false) or sounding (grab played, drag sound pending or playing): the first value
// change goes from idle to sounding, the end of the drag or an abort back to idle. A click on the
// handle, or the system taking the slider over, gives the release sound even from idle. Places the
// sound player does not have stay silent.
#pragma once

#include "game/audio/SliderDelegateSound.h"
#include "game/audio/SliderSoundPlayer.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/time/Routine.h"

namespace game {

class PlayUISliderSound : public platform::Component {
public:
    static constexpr int grabPlace = 0;
    static constexpr int dragPlace = 1;
    static constexpr int releasePlace = 2;
    static constexpr double dragSoundDelay = 0.301; // seconds of real time

    platform::Ref<SliderDelegateSound> sliderDelegate; // designer: the slider whose events it plays
    bool isPlayerSliderDelegate = false;               // designer: a race player's slider
    platform::Ref<SliderSoundPlayer> sliderSoundPlayer;
    bool hasClicked = false;
    platform::RoutineHandle dragSoundRoutine;

    // A menu slider takes the menu sound player (UISoundPlayer::Instance); then the four handlers
    // go on sliderDelegate's events.
    void Start() override;
    // Takes the four handlers off again.
    void OnDestroy() override;

    void SetSliderSoundPlayer(SliderSoundPlayer* player) { sliderSoundPlayer = player; }
    void SetHasClicked(bool value) { hasClicked = value; }

    void PlayDrag();
    void PlayEndSlider();
    void PlayEndSliderAlways();
    void AbortSound();

private:
    void EndStep();
    SoundPlayer* Place(int place) const;
    platform::Routine DragSoundRoutine();
    bool subscribed = false;
};

} // namespace game
