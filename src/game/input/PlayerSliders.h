// PlayerSliders: fits the player sliders of the player selection to the colour legend beside them.
// The slider area is inset left and right by the legend's left inset plus half the width of the
// legend's "no player" item, so that each slider step lines up with the middle of its legend item.
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

namespace game {

class PlayerSliders : public platform::Component {
public:
    platform::Ref<platform::RectTransform> thisRectTransform;     // designer: holds the player sliders
    platform::Ref<platform::RectTransform> noPlayerRectTransform; // designer: the legend item of value 0
    platform::Ref<platform::RectTransform> legendrectTransform;   // designer: the whole colour legend
    float lastNoPlayerWidth = 0.0f; // the no-player item's width at the last adjustment
    float noPlayerWidth = 0.0f;     // the width read by the current adjustment

    void Awake() override;
    // Does nothing while the no-player item keeps the width of the last adjustment (0 at first).
    void AdjustRectTransform();
};

} // namespace game
