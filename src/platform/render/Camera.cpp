/*
 * Converts between world units and screen pixels through the camera's position, its rotation about
 * z and its viewport rectangle. The two conversions mirror each other step by step, so a change to
 * one needs the matching change in the other.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/scene/Transform.h"

namespace platform {

// With size 12 and a full-height view on 720 pixels this is 720 / 24 = 30. A size of zero or less
// yields 1 instead of dividing by it.
float Camera::PixelsPerUnit(int screenHeight) const {
    const float viewHeight = rect.height * static_cast<float>(screenHeight);
    return orthographicSize > 0.0f ? viewHeight / (2.0f * orthographicSize) : 1.0f;
}

Vector2 Camera::WorldToScreen(Vector2 world, int screenWidth, int screenHeight) const {
    const float ppu = PixelsPerUnit(screenHeight);
    const Vector3 camPos = transform()->Position();
    // Turning by the negative angle brings the offset into the camera's own axes; ScreenToWorld
    // uses the positive angle to undo it.
    const float angle = -transform()->Rotation().ZAngle() * Quaternion::kDegToRad;
    const float dx = world.x - camPos.x, dy = world.y - camPos.y;
    const float rx = dx * std::cos(angle) - dy * std::sin(angle);
    const float ry = dx * std::sin(angle) + dy * std::cos(angle);
    const float cx = (rect.x + rect.width * 0.5f) * static_cast<float>(screenWidth);
    // The rectangle counts from the bottom and the screen from the top: y 0.5 with height 0.5 has
    // its centre at 0.25 of the screen height.
    const float cy = (1.0f - (rect.y + rect.height * 0.5f)) * static_cast<float>(screenHeight);
    return {cx + rx * ppu, cy - ry * ppu};
}

Vector2 Camera::ScreenToWorld(Vector2 screen, int screenWidth, int screenHeight) const {
    const float ppu = PixelsPerUnit(screenHeight);
    const Vector3 camPos = transform()->Position();
    const float angle = transform()->Rotation().ZAngle() * Quaternion::kDegToRad;
    const float cx = (rect.x + rect.width * 0.5f) * static_cast<float>(screenWidth);
    const float cy = (1.0f - (rect.y + rect.height * 0.5f)) * static_cast<float>(screenHeight);
    const float rx = (screen.x - cx) / ppu, ry = (cy - screen.y) / ppu;
    return {camPos.x + rx * std::cos(angle) - ry * std::sin(angle),
            camPos.y + rx * std::sin(angle) + ry * std::cos(angle)};
}

} // namespace platform
