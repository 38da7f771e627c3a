// Sits on one slider of the options page and tells the page which slider to apply: when a pointer
// lets go of it or a drag of it ends, and when its value changes while no pointer holds it (a
// keyboard or pad step, or code), so every way of moving the slider reaches the settings.
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace platform {
class Slider;
}

namespace game {

class OptionMenu;

class OptionSliderRelay : public platform::Component,
                          public platform::IPointerUpHandler,
                          public platform::IEndDragHandler {
public:
    platform::Ref<OptionMenu> optionMenu; // designer
    int sliderId = 0;                     // designer: 0 quality, 1 music, 2 sound, 3 atmosphere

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
