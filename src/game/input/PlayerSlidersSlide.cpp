/*
 * Recolours both labels from the slider's current value, at Start and on each call; either label
 * may be absent.
 */
#include "game/input/PlayerSlidersSlide.h"

namespace game {

void PlayerSlidersSlide::Start() {
    OnSliderSlide();
}

void PlayerSlidersSlide::OnSliderSlide() {
    const platform::Slider* s = slider.Get();
    if (!s) return;
    const bool chosen = s->Value() >= 1.0f;
    if (platform::Text* main = text.Get()) main->color = chosen ? enabledColor : disabledColor;
    if (platform::Text* info = infoText.Get()) info->color = chosen ? disabledColor : enabledColor;
}

// The argument is ignored because the slider itself is read.
void PlayerSlidersSlide::OnSliderSlide(float /*value*/) {
    OnSliderSlide();
}

} // namespace game
