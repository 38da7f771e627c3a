// The keyboard and pad players' cursor: an outline drawn round whatever control the event system
// has selected, on a canvas above every page, so the focus shows the same way on the title page,
// the selection pages, the options, the pause menu and the win screen. Controls that take no part
// in navigation (the in-race sliders and buttons) never get the frame, and nothing is framed while
// the selection is empty or hidden. There is one selection, so one frame: one thing lit at a time.
#pragma once

#include <array>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
class Image;
class RectTransform;
} // namespace platform

namespace game {

class FocusFrame : public platform::Component {
public:
    // designer: the four edges (bottom, top, left, right), anchored at the canvas's lower-left corner.
    std::array<platform::Ref<platform::Image>, 4> edges;
    float thickness = 8.0f; // designer: canvas units
    float margin = 6.0f;    // designer: canvas units between the control and the frame

    void LateUpdate() override;

    // Whether an edge was shown at the last update (tests).
    bool IsShown() const { return shown; }

private:
    void Show(bool show);
    bool shown = false;
    // The control framed last: a page that has just opened is laid out before the frame reads
    // where its first control is, so the frame never lags a frame behind at a stale place.
    platform::Ref<platform::GameObject> lastSelected;
};

} // namespace game
