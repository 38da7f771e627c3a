// Camera: an orthographic view of the world drawn into a rectangle of the screen. The renderer
// draws every enabled camera in depth order, each showing only the layers in its culling mask.
#pragma once

#include <cstdint>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/scene/Component.h"

namespace platform {

struct ViewportRect {
    float x = 0.0f; // fractions of the screen, from the lower-left corner
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    bool operator==(const ViewportRect&) const = default;
};

class Camera : public Component {
public:
    float orthographicSize = 12.0f; // half the visible height, in world units
    ViewportRect rect;
    uint32_t cullingMask = 0xFFFFFFFFu; // bit i set: objects of layer i are drawn
    float depth = 0.0f;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1.0f};
    bool clearBackground = true;

    bool ShowsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    // World point to screen pixels (y down) for a screen of the given size, and back.
    Vector2 WorldToScreen(Vector2 world, int screenWidth, int screenHeight) const;
    Vector2 ScreenToWorld(Vector2 screen, int screenWidth, int screenHeight) const;
    // Pixels per world unit in this camera's view.
    float PixelsPerUnit(int screenHeight) const;
};

} // namespace platform
