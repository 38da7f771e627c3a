// UIInput: the one input router. Each player's controls (SliderDelegate) raise aim, throw and flip
// requests tagged with the player's index; the router hands them to that player's hook thrower or
// road and side detector, but only while a race runs (isRaceGoingOn follows the game manager's
// in-game switch). The other way round it carries the hook thrower's feedback to the slider, always:
// the slider is locked while the hook reloads and its value shows the reload.
//
// The player index always comes from the control, never from where the touch was; an index with no
// car in the current race, and anything before the first Setup, is ignored; so is a car destroyed
// under the router.
//
// Setup takes the race's hook throwers and detectors as lists of raw pointers or Refs, index =
// player index; the router keeps Refs.
#pragma once

#include <vector>

#include "game/hook/ThrowHook.h"
#include "game/vehicle/FrictionDetection.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace game {

class SliderDelegate;

class UIInput : public platform::Component {
public:
    // The router; set when the component is created.
    static inline platform::Ref<UIInput> Instance;

    std::vector<platform::Ref<SliderDelegate>> sliderDelegates; // designer: element k is player k's control
    std::vector<platform::Ref<ThrowHook>> throwHooks;           // given by Setup, index = player index
    std::vector<platform::Ref<FrictionDetection>> frictionDetections; // given by Setup, index = player index
    bool isRaceGoingOn = true;

    void Awake() override;

    // Called by the game manager at every race build, after every car has been wired. Replaces both
    // lists, then switches on the object of every control in sliderDelegates (all of them, whatever
    // the number of players). The lists hold ThrowHook and FrictionDetection pointers or Refs.
    template <typename ThrowHookList, typename FrictionDetectionList>
    void Setup(const ThrowHookList& hooks, const FrictionDetectionList& detections);

    // Gated by isRaceGoingOn.
    void DoMoveSlider(int playerId, float value);
    void DoThrowHook(int playerId);
    void OnFlipButton(int playerId);
    // A tap on the slider: releases the hook when its ropes are out, otherwise nothing.
    void DoReleaseHook(int playerId);
    // Not gated: the slider shows the hook's state in menus and pauses too.
    void SetReloaded(int playerId, bool reloaded);
    void SetSliderValue(int playerId, float value);
    // The maximum of the first control's slider (0 when there is none).
    float GetSliderMaxValue() const;
    void SetIsRaceOnGoing(bool value) { isRaceGoingOn = value; }

private:
    template <typename P> static auto* Pointer(P* p) { return p; }
    template <typename T> static T* Pointer(const platform::Ref<T>& r) { return r.Get(); }
    SliderDelegate* DelegateAt(int playerId) const;
    void SwitchOnControls();
};

template <typename ThrowHookList, typename FrictionDetectionList>
void UIInput::Setup(const ThrowHookList& hooks, const FrictionDetectionList& detections) {
    throwHooks.clear();
    for (const auto& element : hooks) throwHooks.emplace_back(Pointer(element));
    frictionDetections.clear();
    for (const auto& element : detections) frictionDetections.emplace_back(Pointer(element));
    SwitchOnControls();
}

} // namespace game
