/*
 * Funnels pointer release, end of drag and value changes into one notification that carries only
 * sliderId, so the menu is not handed the new value.
 */
#include "game/input/SliderListener.h"

#include "platform/ui/Slider.h"

namespace game {

void SliderListener::Awake() {
    slider = GetComponent<platform::Slider>();
    if (platform::Slider* s = slider.Get()) s->onValueChanged.Add(this, &SliderListener::OnValueChanged);
}

void SliderListener::OnDestroy() {
    // Undoes the subscription made in Awake, with the same object and method; an empty reference
    // is skipped.
    if (platform::Slider* s = slider.Get()) s->onValueChanged.Remove(this, &SliderListener::OnValueChanged);
}

void SliderListener::OnPointerUp(const platform::PointerEventData& /*eventData*/) {
    Notify();
}

void SliderListener::OnEndDrag(const platform::PointerEventData& /*eventData*/) {
    Notify();
}

void SliderListener::OnValueChanged(float /*value*/) {
    const platform::Slider* s = slider.Get();
    if (s && !s->IsPressed()) Notify();
}

void SliderListener::Notify() {
    // With no menu set, the move is dropped silently.
    if (AbstractSliderListener* menu = abstractSliderListener.Get()) menu->OnSliderMove(sliderId);
}

} // namespace game
