// Graphic: the base of everything a canvas draws (images, texts). It holds the colour set by the
// game or designer, the tint that a selectable's colour transition lays over it, and whether it
// takes pointers (raycastTarget). A graphic needs a RectTransform on its object to be drawn or hit.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/scene/Component.h"

namespace platform {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The root canvas this graphic belongs to, or null.
    Canvas* canvas() const;

    // Set by selectables' colour transitions; multiplies the colour when drawn.
    void SetTint(Color tint) { tintColor = tint; }
    Color Tint() const { return tintColor; }
    // What the renderer draws: colour x tint, alpha x canvas groups.
    Color DrawColor() const;

    // Whether a pointer at this screen point hits the graphic: active and enabled, a raycast
    // target, not under a group that lets pointers through, and inside its rectangle.
    bool Raycast(Vector2 screenPoint) const;

private:
    Color tintColor = Color::White();
};

} // namespace platform
