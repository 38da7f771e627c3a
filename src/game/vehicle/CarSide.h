// CarSide: one side a car can lie on, a designer asset shared by every car that can show it: how it
// grips the road and the dirt, how heavy it makes the car, its pictures and its collider shape. The
// car's road detector holds its sides in flip order.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Vector2.h"

namespace platform {
class Sprite;
}

namespace game {

struct CarSide {
    float roadMulti = 1.0f;                             // ground factor on the road
    float dirtMulti = 1.0f;                             // ground factor off the road
    float massMulti = 1.0f;                             // times the body's mass as read when the car was made
    std::shared_ptr<platform::Sprite> carSprite;        // the body; also shown on the flip button
    std::shared_ptr<platform::Sprite> carSpriteOutline; // the outline drawn around the body
    // The collider shape, a template only: its outlines (car's local space, metres, +x forward) are
    // copied onto the car's own polygon collider.
    std::vector<std::vector<platform::Vector2>> polygonCollider2D;
};

} // namespace game
