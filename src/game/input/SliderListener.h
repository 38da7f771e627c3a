// SliderListener: sits on a menu slider and tells its menu which slider was let go, on the pointer
// release and again at the end of a drag (a tap reports once, a drag twice). A value change made
// while no pointer holds the slider (a keyboard or pad step, or code) is reported at once too, so
// every way of moving a menu slider reaches its menu; while a finger drags, the menu hears only
// the release.
#pragma once

#include "game/input/AbstractSliderListener.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace platform {
class Slider;
}

namespace game {

class SliderListener : public platform::Component,
                       public platform::IPointerUpHandler,
                       public platform::IEndDragHandler {
public:
    platform::Ref<AbstractSliderListener> abstractSliderListener; // designer: the menu to notify
    int sliderId = 0;                                             // designer: handed to the menu

    void Awake() override;
    void OnDestroy() override;
    void OnPointerUp(const platform::PointerEventData& eventData) override;
    void OnEndDrag(const platform::PointerEventData& eventData) override;

private:
    void OnValueChanged(float value);
    void Notify();

    platform::Ref<platform::Slider> slider;
};

} // namespace game
