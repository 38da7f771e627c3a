/*
 * Stores the points of a line and blends its colour and width along it; reads and writes outside
 * the list leave it unchanged.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace platform {

void LineRenderer::SetPositionCount(int count) {
    positions.resize(static_cast<size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("LineRenderer on '" + (gameObject() ? gameObject()->name : std::string("?")) +
                   "': point " + std::to_string(index) + " is outside its " +
                   std::to_string(PositionCount()) + " points");
        return;
    }
    positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return {};
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> points) {
    // assign reuses the storage when it is large enough. The points must not be a view of this
    // object's own list, such as Positions() returns.
    positions.assign(points.begin(), points.end());
}

Color LineRenderer::ColorAt(float t) const {
    return Color::Lerp(startColor, endColor, std::clamp(t, 0.0f, 1.0f));
}

float LineRenderer::WidthAt(float t) const {
    // Clamped, so t 1.5 gives endWidth; widths 0.2 and 0.4 at t 0.25 give 0.25.
    const float u = std::clamp(t, 0.0f, 1.0f);
    return startWidth + (endWidth - startWidth) * u;
}

} // namespace platform
