/*
 * Funnels the slider's value event and the other drag handlers into CheckValue, which compares the
 * slider's value with the last one seen, so several calls for one change raise DragSliderSound
 * once. Release, click and abort raise their events directly, without asking isSystemSet.
 */
#include "game/audio/SliderDelegateSound.h"

namespace game {

namespace {
using ValueHandler = void (SliderDelegateSound::*)(float);
// OnDragSlider is overloaded; the typed constant selects the float version and gives Add and
// Remove the same handler.
constexpr ValueHandler kValueChanged = &SliderDelegateSound::OnDragSlider;
} // namespace

void SliderDelegateSound::Awake() {
    if (platform::Slider* s = slider.Get()) s->onValueChanged.Add(this, kValueChanged);
    if (platform::Button* b = sliderHandle.Get()) b->onClick.Add(this, &SliderDelegateSound::OnButtonRelease);
}

void SliderDelegateSound::OnDestroy() {
    if (platform::Slider* s = slider.Get()) s->onValueChanged.Remove(this, kValueChanged);
    if (platform::Button* b = sliderHandle.Get())
        b->onClick.Remove(this, &SliderDelegateSound::OnButtonRelease);
}

void SliderDelegateSound::OnPointerUp(const platform::PointerEventData& /*eventData*/) {
    // A last value change is reported before the release, so its drag event comes ahead of the end
    // event.
    CheckValue();
    if (endsOnRelease) OnSliderRelease();
}

void SliderDelegateSound::OnEndDrag(const platform::PointerEventData& /*eventData*/) {
    OnSliderRelease();
}

void SliderDelegateSound::OnDragSlider() {
    CheckValue();
}

void SliderDelegateSound::OnDragSlider(float /*value*/) {
    CheckValue();
}

void SliderDelegateSound::UserDragSlider() {
    CheckValue();
}

void SliderDelegateSound::DOOnDragSliderSound() {
    CheckValue();
}

void SliderDelegateSound::OnSliderRelease() {
    EndSliderSound.Invoke();
}

void SliderDelegateSound::OnButtonRelease() {
    EndSliderSoundAlways.Invoke();
}

void SliderDelegateSound::OnAbortSound() {
    AbortSound.Invoke();
}

void SliderDelegateSound::SetSystemSet(bool systemSet, bool skipEndSound) {
    isSystemSet = systemSet;
    if (systemSet && !skipEndSound) EndSliderSoundAlways.Invoke();
}

void SliderDelegateSound::CheckValue() {
    const platform::Slider* s = slider.Get();
    if (!s) return;
    currentValue = s->Value();
    if (currentValue == lastValue) return;
    // Stored before the isSystemSet test: after the system moves the slider from 0.2 to 0.8, a
    // later check at 0.8 finds no change and stays silent.
    lastValue = currentValue;
    if (isSystemSet) return;
    DragSliderSound.Invoke();
    if (endsOnRelease && !s->IsPressed()) OnSliderRelease();
}

} // namespace game
