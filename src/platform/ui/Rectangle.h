// Rectangle: an axis-aligned rectangle given by its lower-left corner and its size, y pointing up.
// UI rectangles use it in canvas units and in screen pixels.
#pragma once

#include <algorithm>

#include "platform/core/Vector2.h"

namespace platform {

struct Rectangle {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rectangle() = default;
    constexpr Rectangle(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}

    // The rectangle spanned by two corners in any order.
    static constexpr Rectangle FromCorners(Vector2 a, Vector2 b) {
        const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
    }

    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Half-open on the upper edges, so two rectangles that share an edge never both contain a point.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }

    constexpr Rectangle Scaled(float s) const { return {x * s, y * s, width * s, height * s}; }
    constexpr bool operator==(const Rectangle&) const = default;
};

} // namespace platform
