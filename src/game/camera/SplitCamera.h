// Gives a camera rig's camera its part of the screen. The game manager lays out the views when it
// builds a race; ViewRect is that layout: side by side halves, the first player on the right.
#pragma once

#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

namespace game {

class SplitCamera : public platform::Component {
public:
    platform::Ref<platform::Camera> thisCamera; // designer: the rig's camera

    // rect in screen fractions: x from the left edge, y from the bottom edge.
    void SetCameraRect(platform::ViewportRect rect);

    // The view of player index playerIndex in a race of playerNumber players: the whole screen for
    // one player; otherwise a half, the right one (x 0.5) for even indexes and the left one for odd.
    static platform::ViewportRect ViewRect(int playerIndex, int playerNumber);
};

} // namespace game
