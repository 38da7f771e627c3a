#include "game/input/SliderListener.h"

namespace game {

void SliderListener::OnPointerUp(const platform::PointerEventData& /*eventData*/) {
    Notify();
}

void SliderListener::OnEndDrag(const platform::PointerEventData& /*eventData*/) {
    Notify();
}

void SliderListener::Notify() {
    if (AbstractSliderListener* menu = abstractSliderListener.Get()) menu->OnSliderMove(sliderId);
}

} // namespace game
