// LayoutGroup: arranges the active children of its object in a row (Horizontal: left to right) or
// a column (Vertical: top to bottom) in sibling order, inside its rectangle minus the padding,
// with `spacing` between neighbours. The block of children is placed by childAlignment; a child
// narrower than the cross direction is placed by it too. With controlChildWidth / controlChildHeight
// the group sets the children's size on that axis: along the row or column each child gets an equal
// share of the room, across it the child fills the room. Otherwise children keep their own size.
//
// The group drives its children's anchors (pinned to its upper-left corner), anchoredPosition and
// sizeDelta; children without a RectTransform are left out. It arranges again whenever a child is
// added, removed, switched on or off, reordered or resized, or the group's own rectangle or
// settings change: it checks at LateUpdate, and Canvas::ForceUpdateCanvases checks every group
// (the event system before hit testing, the renderer before drawing). CalculateLayout arranges now.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class LayoutGroup : public Component {
public:
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
        bool operator==(const Padding&) const = default;
    };

    RectTransform::Axis axis = RectTransform::Axis::Vertical;
    Padding padding;
    float spacing = 0.0f;
    Alignment childAlignment = Alignment::UpperLeft;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    // Last sibling first.
    bool reverseArrangement = false;

    void CalculateLayout();
    // Whether anything the arrangement depends on changed since the last one.
    bool NeedsLayout() const;
    void SetDirty() { dirty = true; }

    void OnEnable() override { dirty = true; }
    void LateUpdate() override;

private:
    struct Settings {
        RectTransform::Axis axis;
        Padding padding;
        float spacing;
        Alignment childAlignment;
        bool controlChildWidth, controlChildHeight, reverseArrangement;
        bool operator==(const Settings&) const = default;
    };
    struct ChildState {
        uint32_t slot, generation; // which child (a handle, never dereferenced)
        Vector2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
        bool operator==(const ChildState&) const = default;
    };
    struct Snapshot {
        Settings settings;
        Vector2 size;
        std::vector<ChildState> children;
        bool operator==(const Snapshot&) const = default;
    };

    Snapshot Take() const;
    void Children(std::vector<RectTransform*>& out) const;

    Snapshot last{};
    bool dirty = true;
};

} // namespace platform
