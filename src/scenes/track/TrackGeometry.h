// Plane geometry of track boxes and headings, shared by the loader's checks, the track generator
// and the tests, so all three agree on what an angle and a box mean.
#pragma once

#include <array>

#include "platform/core/Vector2.h"
#include "scenes/track/TrackData.h"

namespace scenes {

class TrackGeometry {
public:
    // The unit vector that local +y points along for a heading of angle degrees (0 = world +y).
    static platform::Vector2 Forward(float angleDegrees);
    // The heading whose Forward is direction (any length but zero).
    static float HeadingOf(platform::Vector2 direction);
    // The box's corners, counter-clockwise from its local bottom-left.
    static std::array<platform::Vector2, 4> Corners(const TrackBox& box);
    // p in the box's local frame (x along local x, y along local y, origin at the centre).
    static platform::Vector2 ToLocal(const TrackBox& box, platform::Vector2 p);
    static bool Contains(const TrackBox& box, platform::Vector2 p);
    // True when the two boxes share some area (separating-axis test; touching edges count).
    static bool Overlap(const TrackBox& a, const TrackBox& b);
};

} // namespace scenes
