// NarrowPlacement: a rectangle with a second place for narrow screens. While its root canvas is
// narrower than `narrowerThan` (canvas units), the object's RectTransform stands at
// `narrowPosition`; otherwise at the anchored position it had when this component woke. It looks
// every frame (LateUpdate, so a window turned or resized this frame is laid out before drawing) and
// writes only when the side of the threshold changes.
//
// Needs a RectTransform on the same object and a canvas above it: without them the wiring mistake
// is reported (platform::Wiring) and it does nothing.
#pragma once

#include "platform/core/Vector2.h"
#include "platform/scene/Component.h"

namespace platform {

class NarrowPlacement : public Component {
public:
    float narrowerThan = 0.0f;          // canvas units
    Vector2 narrowPosition{0.0f, 0.0f}; // anchored position while narrow, canvas units

    void Awake() override;
    void LateUpdate() override;

    bool IsNarrow() const { return narrow; }

private:
    Vector2 widePosition{0.0f, 0.0f};
    bool narrow = false;
};

} // namespace platform
