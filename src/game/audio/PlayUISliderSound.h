// PlayUISliderSound: plays a slider's sounds from the events of its SliderDelegateSound on the three
// players of a slider sound player: place 0 the grab sound, place 1 the drag sound (which starts
// 0.301 s of real time after the grab, so it also runs while the game is paused), place 2 the
// release sound. A race player's slider sounds through the sound player on that player's car, which
// the game manager hands over; a menu slider through the one menu sound player.
//
// Idle (hasClicked false) or sounding (grab played, drag sound pending or playing): the first value
// change goes from idle to sounding, the end of the drag or an abort back to idle. A click on the
// handle, or the system taking the slider over, gives the release sound even from idle.
//
// The sound player is kept as a Ref plus the two operations used on its places (Play and Stop of
// SliderSoundPlayers[place]), bound by the template that is given the player, so this component
// does not depend on the audio players' own code.
#pragma once

#include <cstddef>

#include "game/audio/SliderDelegateSound.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/time/Routine.h"

namespace game {

namespace slider_sound_detail {
template <typename T> T* Raw(T* p) {
    return p;
}
template <typename T> T* Raw(const platform::Ref<T>& r) {
    return r.Get();
}
} // namespace slider_sound_detail

class PlayUISliderSound : public platform::Component {
public:
    static constexpr int grabPlace = 0;
    static constexpr int dragPlace = 1;
    static constexpr int releasePlace = 2;
    static constexpr double dragSoundDelay = 0.301; // seconds of real time

    // A slider sound player as this component reaches it.
    struct SliderSoundTarget {
        platform::Ref<platform::Component> player;
        void (*play)(platform::Component*, int place) = nullptr;
        void (*stop)(platform::Component*, int place) = nullptr;

        // Player is a component with SliderSoundPlayers: a list of (pointers or Refs to) sound
        // players with Play() and Stop(). Places the list does not have stay silent.
        template <typename Player> static SliderSoundTarget Of(Player* soundPlayer);
    };

    platform::Ref<SliderDelegateSound> sliderDelegate; // designer: the slider whose events it plays
    bool isPlayerSliderDelegate = false;               // designer: a race player's slider
    SliderSoundTarget sliderSoundPlayer;
    bool hasClicked = false;
    platform::RoutineHandle dragSoundRoutine;

    // Menu sliders sound through the one menu sound player, MenuPlayer::Instance at their first
    // frame; the boot scene names the type once: UseMenuSoundPlayer<UISoundPlayer>().
    template <typename MenuPlayer> static void UseMenuSoundPlayer();

    void Start() override;
    void OnDestroy() override;

    template <typename Player> void SetSliderSoundPlayer(Player* soundPlayer) {
        sliderSoundPlayer = SliderSoundTarget::Of(soundPlayer);
    }
    void SetHasClicked(bool value) { hasClicked = value; }

    void PlayDrag();
    void PlayEndSlider();
    void PlayEndSliderAlways();
    void AbortSound();

private:
    static inline SliderSoundTarget (*menuSoundPlayer)() = nullptr;

    void EndStep();
    void Play(int place);
    void Stop(int place);
    platform::Routine DragSoundRoutine();
    bool subscribed = false;
};

template <typename Player>
PlayUISliderSound::SliderSoundTarget PlayUISliderSound::SliderSoundTarget::Of(Player* soundPlayer) {
    SliderSoundTarget t;
    if (!soundPlayer) return t;
    t.player = static_cast<platform::Component*>(soundPlayer);
    t.play = [](platform::Component* c, int place) {
        const auto& places = static_cast<Player*>(c)->SliderSoundPlayers;
        if (place < 0 || static_cast<std::size_t>(place) >= places.size()) return;
        if (auto* p = slider_sound_detail::Raw(places[static_cast<std::size_t>(place)])) p->Play();
    };
    t.stop = [](platform::Component* c, int place) {
        const auto& places = static_cast<Player*>(c)->SliderSoundPlayers;
        if (place < 0 || static_cast<std::size_t>(place) >= places.size()) return;
        if (auto* p = slider_sound_detail::Raw(places[static_cast<std::size_t>(place)])) p->Stop();
    };
    return t;
}

template <typename MenuPlayer> void PlayUISliderSound::UseMenuSoundPlayer() {
    menuSoundPlayer = [] { return SliderSoundTarget::Of(MenuPlayer::Instance.Get()); };
}

} // namespace game
