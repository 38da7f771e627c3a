/*
 * Funnels three kinds of slider event into one call that carries only the slider's id; the options
 * page reads the value itself. Awake subscribes to the slider on the same object and OnDestroy
 * undoes that.
 */
#include "game/ui/OptionSliderRelay.h"

#include "game/ui/OptionMenu.h"
#include "platform/ui/Slider.h"

namespace game {

void OptionSliderRelay::Awake() {
    slider = GetComponent<platform::Slider>();
    if (platform::Slider* s = slider.Get()) s->onValueChanged.Add(this, &OptionSliderRelay::OnValueChanged);
}

void OptionSliderRelay::OnDestroy() {
    // The subscription holds a pointer to this component, so it must not outlast it.
    if (platform::Slider* s = slider.Get())
        s->onValueChanged.Remove(this, &OptionSliderRelay::OnValueChanged);
}

void OptionSliderRelay::OnPointerUp(const platform::PointerEventData&) {
    Notify();
}
// One gesture may report both here and in OnPointerUp; the page's comparison with its record makes
// the second report do nothing.
void OptionSliderRelay::OnEndDrag(const platform::PointerEventData&) {
    Notify();
}

void OptionSliderRelay::OnValueChanged(float) {
    // While a finger drags the slider the value is applied once, at the release.
    const platform::Slider* s = slider.Get();
    if (s && !s->IsPressed()) Notify();
}

void OptionSliderRelay::Notify() {
    if (OptionMenu* menu = optionMenu.Get()) menu->OnSliderMove(sliderId);
}

} // namespace game
