/*
 * Turns slider and button input into events that carry playerID, and lets other code lock the
 * slider, read its maximum or set its value. Awake connects the events to the router; after that
 * the pointer handlers reuse the public raise methods.
 */
#include "game/input/SliderDelegate.h"

#include "game/input/UIInput.h"

namespace game {

void SliderDelegate::Awake() {
    UIInput* router = UIInput::Instance.Get();
    // Returning here leaves all four events without the router, and nothing in this class tries
    // again later.
    if (!router) return;
    DragSlider.Add(router, &UIInput::DoMoveSlider);
    EndSlider.Add(router, &UIInput::DoThrowHook);
    FlipBUtton.Add(router, &UIInput::OnFlipButton);
    TapSlider.Add(router, &UIInput::DoReleaseHook);
}

void SliderDelegate::OnPointerUp(const platform::PointerEventData& eventData) {
    // With no slider assigned this raises nothing, yet a tap still raises TapSlider below.
    OnDragSlider();
    if (!eventData.dragging) TapSlider.Invoke(playerID);
}

void SliderDelegate::OnEndDrag(const platform::PointerEventData& /*eventData*/) {
    OnSliderRelease();
}

void SliderDelegate::OnDragSlider() {
    const platform::Slider* slider = throwHookSlider.Get();
    if (!slider) return;
    DragSlider.Invoke(playerID, slider->Value());
}

void SliderDelegate::OnDragSlider(float value) {
    DragSlider.Invoke(playerID, value);
}

void SliderDelegate::OnSliderRelease() {
    EndSlider.Invoke(playerID);
}

void SliderDelegate::OnFlipCarClicked() {
    FlipBUtton.Invoke(playerID);
}

void SliderDelegate::SetSliderInteractive(bool interactive) {
    // The two references are tested separately, so a missing slider does not stop the button from
    // being switched.
    if (platform::Slider* slider = throwHookSlider.Get()) slider->SetInteractable(interactive);
    if (platform::Button* button = throwHookSliderButton.Get()) button->SetInteractable(interactive);
}

float SliderDelegate::GetSliderMaxValue() const {
    const platform::Slider* slider = throwHookSlider.Get();
    return slider ? slider->MaxValue() : 0.0f;
}

void SliderDelegate::SetSliderValue(float value) {
    if (platform::Slider* slider = throwHookSlider.Get()) slider->SetValueWithoutNotify(value);
}

} // namespace game
