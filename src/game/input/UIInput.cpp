/*
 * Passes each player's requests to the hook thrower or detector stored at the same index, and
 * reload feedback back to that player's slider. Requests test the race switch, then the index
 * range, then whether the Ref still resolves; feedback goes through DelegateAt, which makes the
 * last two tests.
 */
#include "game/input/UIInput.h"

#include "game/input/SliderDelegate.h"
#include "platform/scene/GameObject.h"

namespace game {

void UIInput::Awake() {
    // Each UIInput that wakes replaces the previous Instance.
    Instance = this;
}

void UIInput::DoMoveSlider(int playerId, float value) {
    // With two hook throwers, indices 0 and 1 pass and 2 is dropped. The negative test must
    // precede the size_t cast, which would turn -1 into a huge index.
    if (!isRaceGoingOn || playerId < 0 || playerId >= static_cast<int>(throwHooks.size())) return;
    if (ThrowHook* hook = throwHooks[static_cast<size_t>(playerId)].Get()) hook->DoMoveCrossHair(value);
}

void UIInput::DoThrowHook(int playerId) {
    if (!isRaceGoingOn || playerId < 0 || playerId >= static_cast<int>(throwHooks.size())) return;
    if (ThrowHook* hook = throwHooks[static_cast<size_t>(playerId)].Get()) hook->DoThrowHook();
}

void UIInput::DoReleaseHook(int playerId) {
    if (!isRaceGoingOn || playerId < 0 || playerId >= static_cast<int>(throwHooks.size())) return;
    ThrowHook* hook = throwHooks[static_cast<size_t>(playerId)].Get();
    // Makes the same call as a throw, so the hasRopes test is what keeps a tap from throwing.
    if (hook && hook->hasRopes) hook->DoThrowHook();
}

void UIInput::OnFlipButton(int playerId) {
    if (!isRaceGoingOn || playerId < 0 || playerId >= static_cast<int>(frictionDetections.size())) return;
    if (FrictionDetection* detection = frictionDetections[static_cast<size_t>(playerId)].Get())
        detection->FlipCarSide();
}

void UIInput::SetReloaded(int playerId, bool reloaded) {
    if (SliderDelegate* control = DelegateAt(playerId)) control->SetSliderInteractive(reloaded);
}

void UIInput::SetSliderValue(int playerId, float value) {
    if (SliderDelegate* control = DelegateAt(playerId)) control->SetSliderValue(value);
}

float UIInput::GetSliderMaxValue() const {
    const SliderDelegate* first = DelegateAt(0);
    return first ? first->GetSliderMaxValue() : 0.0f;
}

SliderDelegate* UIInput::DelegateAt(int playerId) const {
    if (playerId < 0 || playerId >= static_cast<int>(sliderDelegates.size())) return nullptr;
    return sliderDelegates[static_cast<size_t>(playerId)].Get();
}

void UIInput::SwitchOnControls() {
    for (const platform::Ref<SliderDelegate>& control : sliderDelegates)
        if (SliderDelegate* c = control.Get()) c->gameObject()->SetActive(true);
}

} // namespace game
