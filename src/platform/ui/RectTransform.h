// RectTransform: the rectangle of a UI object inside its parent's rectangle. It sits next to the
// object's Transform (which keeps the hierarchy and the local scale); the Transform's position is
// not used for UI placement.
//
// The rectangle follows the usual anchor model: anchorMin and anchorMax are fractions (0..1) of the
// parent rectangle; the pivot is a fraction of this rectangle; anchoredPosition is the pivot's
// offset from the anchor reference point (the anchors' box interpolated by the pivot); sizeDelta is
// how much bigger the rectangle is than the anchors' box. offsetMin / offsetMax are the same facts
// seen as the distances of the lower-left corner from the lower-left anchor and of the upper-right
// corner from the upper-right anchor.
//
// The parent rectangle is the parent object's RectTransform; for an object carrying a root Canvas
// it is the whole canvas; an object without a RectTransform passes its parent's rectangle through;
// a UI tree outside any canvas is laid out in screen pixels. The Transform's local scale (x, y)
// scales the rectangle and everything below it about the pivot; rotation is not supported.
// Rectangles are computed from the chain of parents on every call (UI trees are shallow), so they
// are never stale.
#pragma once

#include "platform/core/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/ui/Rectangle.h"

namespace platform {

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    // Designer values. Defaults: a 100 x 100 box centred in its parent.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};

    // Placement is data, not behaviour: the world never calls callbacks on it.
    bool IsBehaviour() const override { return false; }

    Vector2 OffsetMin() const {
        return anchoredPosition - Vector2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
    }
    Vector2 OffsetMax() const {
        return anchoredPosition + Vector2{sizeDelta.x * (1.0f - pivot.x), sizeDelta.y * (1.0f - pivot.y)};
    }
    // Move one corner; the other corner stays where it is.
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    // Makes the rectangle `size` long along the axis with the present anchors (sizeDelta adapts).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // This rectangle in its own units, relative to its pivot (unscaled). For a root canvas: the
    // canvas from its lower-left corner.
    Rectangle LocalRect() const;
    Vector2 Size() const { return LocalRect().Size(); }
    // This rectangle in the units of its root canvas (pixels when outside any canvas).
    Rectangle Rect() const;
    // This rectangle in screen pixels.
    Rectangle ScreenRect() const;
    bool ContainsScreenPoint(Vector2 screenPoint) const { return ScreenRect().Contains(screenPoint); }

    // The object's RectTransform, added (with the defaults above) when it has none.
    static RectTransform* Ensure(GameObject* object);
};

} // namespace platform
