/*
 * Switches a rectangle between two anchored positions as the root canvas crosses a width
 * threshold. Awake stores the wide position before LateUpdate can overwrite it.
 */
#include "platform/ui/NarrowPlacement.h"

#include "platform/core/Wiring.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void NarrowPlacement::Awake() {
    if (auto* rect = gameObject()->GetComponent<RectTransform>()) widePosition = rect->anchoredPosition;
}

void NarrowPlacement::LateUpdate() {
    auto* rect = gameObject()->GetComponent<RectTransform>();
    Canvas* canvas = Canvas::RootCanvasOf(gameObject());
    if (!Wiring::Require(rect, gameObject()->name, "NarrowPlacement's RectTransform") ||
        !Wiring::Require(canvas, gameObject()->name, "NarrowPlacement's canvas"))
        return;
    const bool nowNarrow = canvas->CanvasSize().x < narrowerThan;
    // The flag starts false, so a canvas that is narrow from the beginning moves the rectangle on
    // the first check.
    if (nowNarrow == narrow) return;
    narrow = nowNarrow;
    rect->anchoredPosition = narrow ? narrowPosition : widePosition;
}

} // namespace platform
