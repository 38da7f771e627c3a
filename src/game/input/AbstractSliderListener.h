// AbstractSliderListener: the base of the menus that refresh themselves from a slider when it is
// let go (track, lap and player choice, options). A SliderListener on each slider reports which
// slider it was; the base does nothing with it.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class AbstractSliderListener : public platform::Component {
public:
    // Treated by the menus as "refresh from this slider's current value": it may come twice for one
    // gesture (pointer-up, then end of drag), so it must be harmless to repeat.
    virtual void OnSliderMove(int sliderId);
};

} // namespace game
