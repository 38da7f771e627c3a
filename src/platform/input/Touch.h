// Touch: one finger on the touch screen as the game sees it in a frame. fingerId is small and
// stable for the life of the touch (the lowest id not in use when it began), so it can index
// per-finger state; the event system uses it as the pointer id. Positions are screen pixels,
// origin at the lower-left corner, y up.
#pragma once

#include "platform/core/Vector2.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition; // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

} // namespace platform
