// SliderScaller: gives the in-race slider area one of two designer-made placements, one for a single
// player and one for a split screen. The game manager picks one at every race build. The one-player
// placement is also what keeps the second player's controls out of reach when nobody plays them.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

namespace game {

class SliderScaller : public platform::Component {
public:
    platform::Ref<platform::RectTransform> sliderRectTransform; // designer: the slider area

    // Designer: the split-screen placement.
    platform::Vector2 anchorMinSlitScreen{0.0f, 0.0f};
    platform::Vector2 anchorMaxSlitScreen{1.0f, 1.0f};
    platform::Vector2 offsetMinSlitScreen{0.0f, 0.0f};
    platform::Vector2 offsetMaxSlitScreen{0.0f, 0.0f};
    // Designer: the one-player placement.
    platform::Vector2 anchorMinNotSplitScreen{0.0f, 0.0f};
    platform::Vector2 anchorMaxNotSplitScreen{1.0f, 1.0f};
    platform::Vector2 offsetMinNotSplitScreen{0.0f, 0.0f};
    platform::Vector2 offsetMaxNotSplitScreen{0.0f, 0.0f};

    // Lower-left anchor, upper-right anchor, lower-left offset, upper-right offset, in that order.
    void SetSplitScreen(bool split);
};

} // namespace game
