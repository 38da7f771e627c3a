/*
 * Finds a camera's view by mapping the middle, right edge and top edge of its viewport into the
 * world, and tests points against that turned rectangle.
 */
#include "game/input/ViewRect.h"

#include <cmath>

#include "platform/render/Camera.h"

namespace game {

using platform::Vector2;

bool ViewRect::Contains(Vector2 point) const {
    const Vector2 d = point - centre;
    // Relies on axisX being a unit vector: dot and cross are then distances along and across it.
    // Points on the edge count as inside.
    return std::fabs(Vector2::Dot(d, axisX)) <= halfWidth &&
           std::fabs(Vector2::Cross(axisX, d)) <= halfHeight;
}

ViewRect ViewRect::OfCamera(const platform::Camera& camera, Vector2 screenPixels) {
    const int w = static_cast<int>(screenPixels.x);
    const int h = static_cast<int>(screenPixels.y);
    const platform::ViewportRect& r = camera.rect;
    // Screen pixels here run from the top edge down, as the camera's mapping expects.
    const float left = r.x * screenPixels.x;
    const float right = (r.x + r.width) * screenPixels.x;
    // Flips the viewport, whose y counts upwards: y 0.5 and height 0.5 on 1000 pixels give top 0
    // and bottom 500.
    const float top = (1.0f - (r.y + r.height)) * screenPixels.y;
    const float bottom = (1.0f - r.y) * screenPixels.y;
    const float midX = 0.5f * (left + right);
    const float midY = 0.5f * (top + bottom);
    ViewRect view;
    view.centre = camera.ScreenToWorld({midX, midY}, w, h);
    const Vector2 rightEdge = camera.ScreenToWorld({right, midY}, w, h);
    const Vector2 topEdge = camera.ScreenToWorld({midX, top}, w, h);
    const Vector2 across = rightEdge - view.centre;
    view.halfWidth = across.Magnitude();
    // A view of no width keeps a usable unit axis instead of dividing by zero.
    view.axisX = view.halfWidth > 0.0f ? across / view.halfWidth : Vector2{1.0f, 0.0f};
    view.halfHeight = (topEdge - view.centre).Magnitude();
    return view;
}

} // namespace game
