// ViewRect: the part of the world a camera shows, as a rectangle of the car's plane (centre, the
// direction of the view's x axis, half extents in metres). A computer driver only ever looks at
// ground inside its player's ViewRect; it is a plain value, so a driver with a reaction delay can
// keep the views it saw earlier.
#pragma once

#include "platform/core/Vector2.h"

namespace platform {
class Camera;
}

namespace game {

struct ViewRect {
    platform::Vector2 centre;            // world metres
    platform::Vector2 axisX{1.0f, 0.0f}; // unit vector along the view's width
    float halfWidth = 0.0f;              // metres
    float halfHeight = 0.0f;             // metres

    bool Contains(platform::Vector2 point) const;

    // What the camera shows of its viewport on a screen of the given size in pixels: read from
    // the camera's own screen-to-world mapping, so its zoom, position and turn are whatever they
    // are this frame.
    static ViewRect OfCamera(const platform::Camera& camera, platform::Vector2 screenPixels);
};

} // namespace game
