// SpriteRenderer: the drawing of one sprite at its object's transform. Data only: the renderer of
// the engine reads it. The component's enabled flag is its visibility; it draws while its object is
// active, it is enabled and it has a sprite.
#pragma once

#include <memory>

#include "platform/core/Color.h"
#include "platform/scene/Component.h"

namespace platform {

class Sprite;

class SpriteRenderer : public Component {
public:
    std::shared_ptr<Sprite> sprite; // shared with every other renderer showing the same frame
    Color color = Color::White();   // multiplies the sprite's pixels
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0; // higher draws later (on top) among renderers seen by the same camera

    bool IsVisible() const { return IsActiveAndEnabled() && sprite != nullptr; }
};

} // namespace platform
