/*
 * Places child rectangles in a row or column and decides when that has to be done again.
 * LateUpdate compares a fresh snapshot of the settings, own size and child rectangles with the one
 * stored after the last arrangement, and calls CalculateLayout on a difference or when the dirty
 * flag is set. CalculateLayout settles the sizes in a first pass and the positions in a second,
 * then stores the snapshot that ends the cycle.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/scene/Transform.h"

namespace platform {

void LayoutGroup::Children(std::vector<RectTransform*>& out) const {
    const Transform* t = transform();
    for (int i = 0; i < t->ChildCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (!child->ActiveSelf() || child->IsDestroyed()) continue;
        if (RectTransform* rt = child->GetComponent<RectTransform>()) out.push_back(rt);
    }
    // Reverses the whole vector, so callers pass an empty one.
    if (reverseArrangement) std::reverse(out.begin(), out.end());
}

LayoutGroup::Snapshot LayoutGroup::Take() const {
    // Values reach the fields of Settings by position, so both lists must keep the same order.
    Snapshot s{
        {axis, padding, spacing, childAlignment, controlChildWidth, controlChildHeight, reverseArrangement},
        {},
        {}};
    if (const RectTransform* own = GetComponent<RectTransform>()) s.size = own->Size();
    std::vector<RectTransform*> kids;
    Children(kids);
    s.children.reserve(kids.size());
    for (const RectTransform* c : kids)
        s.children.push_back({c->GetHandle().index, c->GetHandle().generation, c->anchorMin, c->anchorMax,
                              c->anchoredPosition, c->sizeDelta, c->pivot});
    return s;
}

bool LayoutGroup::NeedsLayout() const {
    return dirty || !(Take() == last);
}

void LayoutGroup::LateUpdate() {
    if (NeedsLayout()) CalculateLayout();
}

void LayoutGroup::CalculateLayout() {
    const RectTransform* own = GetComponent<RectTransform>();
    std::vector<RectTransform*> kids;
    Children(kids);
    if (own && !kids.empty()) {
        const Rectangle r = own->LocalRect();
        const float left = r.x + padding.left;
        const float top = r.y + r.height - padding.top;
        const Vector2 room{std::max(0.0f, r.width - padding.left - padding.right),
                           std::max(0.0f, r.height - padding.top - padding.bottom)};
        const bool horizontal = axis == RectTransform::Axis::Horizontal;
        const Vector2 align = AlignmentPoint(childAlignment);
        // Measured from the upper-left corner of the room: x to the right, y downwards.
        const Vector2 alignFromTopLeft{align.x, 1.0f - align.y};
        const size_t n = kids.size();
        const float mainRoom = horizontal ? room.x : room.y;
        // The emptiness test above keeps n at 1 or more; with 0, n - 1 would wrap round. Room 320,
        // spacing 10 and 3 children give (320 - 20) / 3 = 100 each.
        const float share =
            std::max(0.0f, (mainRoom - spacing * static_cast<float>(n - 1)) / static_cast<float>(n));

        std::vector<Vector2> sizes(n);
        float total = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            // Measured before the second pass replaces the anchors, so a stretched child keeps its
            // present size.
            Vector2 s = kids[i]->Size();
            if (controlChildWidth) s.x = horizontal ? share : room.x;
            if (controlChildHeight) s.y = horizontal ? room.y : share;
            sizes[i] = {std::max(0.0f, s.x), std::max(0.0f, s.y)};
            total += horizontal ? sizes[i].x : sizes[i].y;
        }
        total += spacing * static_cast<float>(n - 1);

        // The alignment divides the free space: room 300, total 200 and 0.5 start the block at 50.
        // When the children overflow, the start can be negative.
        float cursor = (mainRoom - total) * (horizontal ? alignFromTopLeft.x : alignFromTopLeft.y);
        for (size_t i = 0; i < n; ++i) {
            RectTransform* c = kids[i];
            const Vector2 s = sizes[i];
            // Upper-left corner of the child, in the room's right/down coordinates.
            Vector2 corner;
            if (horizontal) {
                corner = {cursor, (room.y - s.y) * alignFromTopLeft.y};
                cursor += s.x + spacing;
            } else {
                corner = {(room.x - s.x) * alignFromTopLeft.x, cursor};
                cursor += s.y + spacing;
            }
            // With both anchors on one point the anchors' box has no size, so sizeDelta is the
            // full size.
            c->anchorMin = {0.0f, 1.0f};
            c->anchorMax = {0.0f, 1.0f};
            c->sizeDelta = s;
            // Turns the corner into the pivot's place with y up again: top 100, corner.y 10,
            // height 40 and pivot 0.5 give 100 - 10 - 20 = 70.
            const Vector2 pivotInGroup{left + corner.x + s.x * c->pivot.x,
                                       top - corner.y - s.y * (1.0f - c->pivot.y)};
            const Vector2 anchorPoint{r.x, r.y + r.height};
            c->anchoredPosition = pivotInGroup - anchorPoint;
        }
    }
    // Taken after the children are written; an earlier snapshot would differ at the next check and
    // cause another layout.
    last = Take();
    dirty = false;
}

} // namespace platform
