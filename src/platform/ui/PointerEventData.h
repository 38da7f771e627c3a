// PointerEventData: one pointer as the event system tracks it, handed to every pointer handler.
// Pointer ids: the mouse is kMousePointerId (-1, its primary button); each finger on a touch screen
// has its own id from 0 up, so two players can each hold a control. Positions are screen pixels,
// origin at the lower-left corner, y up.
//
// The object fields are checked handles: a handler may destroy any of them.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/scene/GameObject.h"

namespace platform {

class PointerEventData {
public:
    static constexpr int kMousePointerId = -1;

    int pointerId = kMousePointerId;
    Vector2 position;      // now
    Vector2 delta;         // since the previous event of this pointer
    Vector2 pressPosition; // where it went down

    Ref<GameObject> pointerCurrentRaycast; // the object hit at the latest event (may be null)
    Ref<GameObject> pointerEnter;          // the object hovered (enter/exit were sent for it)
    Ref<GameObject> pointerPress;          // the object that took the pointer-down: gets up and click
    Ref<GameObject> rawPointerPress;       // the object hit when the pointer went down
    Ref<GameObject> pointerDrag;           // the drag target, kept until release

    bool pressed = false;          // down and not yet released
    bool dragging = false;         // past the drag threshold
    bool eligibleForClick = false; // no drag has started since the pointer went down
    bool useDragThreshold = true;  // a drag target may switch it off when the drag is initialised

    bool IsTouch() const { return pointerId >= 0; }

    // Internal to the event system: the hovered chain, deepest first.
    std::vector<Ref<GameObject>> hovered;
};

} // namespace platform
