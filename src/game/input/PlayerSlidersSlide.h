// PlayerSlidersSlide: colours a player slider's two labels by whether the slider has chosen a
// player: at a colour (value 1 or more) the main label is bright and the second label dim, at 0
// ("no player") the other way round.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

class PlayerSlidersSlide : public platform::Component {
public:
    platform::Ref<platform::Slider> slider;                  // designer
    platform::Ref<platform::Text> text;                      // designer: the main label
    platform::Ref<platform::Text> infoText;                  // designer: the second label
    platform::Color enabledColor = platform::Color::White(); // designer
    platform::Color disabledColor{0.5f, 0.5f, 0.5f, 1.0f};   // designer

    void Start() override;
    void OnSliderSlide();
    // The same, as a handler of the slider's value change.
    void OnSliderSlide(float value);
};

} // namespace game
