// SliderListener: sits on a menu slider and tells its menu which slider was let go, on the pointer
// release and again at the end of a drag. A tap therefore reports once, a drag twice.
#pragma once

#include "game/input/AbstractSliderListener.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace game {

class SliderListener : public platform::Component,
                       public platform::IPointerUpHandler,
                       public platform::IEndDragHandler {
public:
    platform::Ref<AbstractSliderListener> abstractSliderListener; // designer: the menu to notify
    int sliderId = 0;                                             // designer: handed to the menu

    void OnPointerUp(const platform::PointerEventData& eventData) override;
    void OnEndDrag(const platform::PointerEventData& eventData) override;

private:
    void Notify();
};

} // namespace game
