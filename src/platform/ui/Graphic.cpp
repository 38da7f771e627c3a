/*
 * Works out a graphic's drawn colour and whether a pointer hits it, from its own settings, its
 * rectangle and the canvas groups above.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return Canvas::RootCanvasOf(gameObject());
}

Color Graphic::DrawColor() const {
    Color c = color * tintColor;
    // After tinting, an alpha of 0.8 under groups combining to 0.5 draws at 0.4.
    c.a *= CanvasGroup::AlphaOf(gameObject());
    return c;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    if (!raycastTarget || !IsAlive() || !IsActiveAndEnabled()) return false;
    const RectTransform* rt = rectTransform();
    if (!rt || !rt->ContainsScreenPoint(screenPoint)) return false;
    return CanvasGroup::BlocksRaycasts(gameObject());
}

} // namespace platform
