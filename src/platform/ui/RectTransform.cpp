/*
 * Computes where a UI rectangle lies by walking up the object hierarchy. FrameOf and ParentFrameOf
 * call each other until they meet a root canvas or run out of parents, then each frame is built
 * from its parent's on the way back. LocalRect, Rect and ScreenRect are different views of that
 * result. The offset setters work from the stored fields alone, while SetSizeWithCurrentAnchors
 * also needs the parent's size.
 */
#include "platform/ui/RectTransform.h"

#include "platform/ui/Canvas.h"

namespace platform {

namespace {

// A rectangle in some object's local units and the map from those units to screen pixels
// (pixels = origin + scale * local), plus pixels per unit of the root canvas.
struct Frame {
    Rectangle local;
    Vector2 origin;
    Vector2 scale{1.0f, 1.0f};
    float canvasScale = 1.0f;

    // Maps both corners and lets FromCorners sort them, because a negative scale swaps them.
    Rectangle ToScreen() const {
        const Vector2 a{origin.x + scale.x * local.x, origin.y + scale.y * local.y};
        const Vector2 b{origin.x + scale.x * (local.x + local.width),
                        origin.y + scale.y * (local.y + local.height)};
        return Rectangle::FromCorners(a, b);
    }
};

Frame ScreenFrame() {
    const Vector2 s = Canvas::ScreenSize();
    return {Rectangle(0, 0, s.x, s.y), {0, 0}, {1, 1}, 1.0f};
}

Frame FrameOf(const GameObject* go);

Frame ParentFrameOf(const GameObject* go) {
    const Transform* parent = go->transform()->Parent();
    return parent ? FrameOf(parent->gameObject()) : ScreenFrame();
}

Frame FrameOf(const GameObject* go) {
    // A root canvas ends the walk, so its own RectTransform and anything above it have no
    // influence. Other canvases are placed like ordinary objects.
    if (const Canvas* canvas = go->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
        const float s = canvas->ScaleFactor();
        const Vector2 size = canvas->CanvasSize();
        return {Rectangle(0, 0, size.x, size.y), {0, 0}, {s, s}, s};
    }
    const Frame parent = ParentFrameOf(go);
    const RectTransform* rt = go->GetComponent<RectTransform>();
    // The parent's frame is returned whole, so the local scale of such an object is not applied.
    if (!rt) return parent;

    const Rectangle& p = parent.local;
    const Vector2 anchorLo{p.x + p.width * rt->anchorMin.x, p.y + p.height * rt->anchorMin.y};
    const Vector2 anchorHi{p.x + p.width * rt->anchorMax.x, p.y + p.height * rt->anchorMax.y};
    // Anchors at 0 and 1 in a parent 800 wide, with sizeDelta.x at -20, give a width of 780.
    const Vector2 size = anchorHi - anchorLo + rt->sizeDelta;
    const Vector2 reference{anchorLo.x + (anchorHi.x - anchorLo.x) * rt->pivot.x,
                            anchorLo.y + (anchorHi.y - anchorLo.y) * rt->pivot.y};
    const Vector2 pivotInParent = reference + rt->anchoredPosition;
    const Vector3 ls = go->transform()->LocalScale();

    Frame f;
    // Local zero is the pivot: width 100 with pivot 0.5 runs from -50 to 50. This is what makes
    // scaling act about the pivot.
    f.local = Rectangle(-size.x * rt->pivot.x, -size.y * rt->pivot.y, size.x, size.y);
    // The pivot's offset is in parent units, so only the parent's scale applies to it; the
    // object's own scale joins in below.
    f.origin = {parent.origin.x + parent.scale.x * pivotInParent.x,
                parent.origin.y + parent.scale.y * pivotInParent.y};
    f.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y};
    f.canvasScale = parent.canvasScale;
    return f;
}

} // namespace

void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 change = value - OffsetMin();
    sizeDelta -= change;
    // The pivot shifts so that the upper-right corner holds still: with pivot 0.5, a change of 10
    // shrinks the size by 10 and moves the pivot by 5.
    anchoredPosition += Vector2{change.x * (1.0f - pivot.x), change.y * (1.0f - pivot.y)};
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 change = value - OffsetMax();
    sizeDelta += change;
    anchoredPosition += Vector2{change.x * pivot.x, change.y * pivot.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Vector2 parentSize = ParentFrameOf(gameObject()).local.Size();
    if (axis == Axis::Horizontal)
        sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
}

Rectangle RectTransform::LocalRect() const {
    return FrameOf(gameObject()).local;
}

Rectangle RectTransform::Rect() const {
    const Frame f = FrameOf(gameObject());
    // Going through the screen includes the local scales along the chain; only the canvas scale is
    // divided out again.
    return f.ToScreen().Scaled(1.0f / f.canvasScale);
}

Rectangle RectTransform::ScreenRect() const {
    return FrameOf(gameObject()).ToScreen();
}

RectTransform* RectTransform::Ensure(GameObject* object) {
    if (!object) return nullptr;
    if (RectTransform* rt = object->GetComponent<RectTransform>()) return rt;
    return object->AddComponent<RectTransform>();
}

} // namespace platform
