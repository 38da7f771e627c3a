// Image: a coloured rectangle, optionally showing a sprite. Filled images show only part of their
// rectangle (a health bar, a reload gauge): fillAmount of it, growing from the fill origin. The
// whole rectangle takes pointers whatever the fill.
#pragma once

#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Rectangle.h"

namespace platform {

class Sprite;

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };

    // Shared with the sprite cache; null draws a plain rectangle in the colour.
    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // 0: fill grows from the left (horizontal) or bottom (vertical); 1: from the right or top.
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool preserveAspect = false;

    void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }

    // fillAmount clamped to 0..1 (1 for images that are not Filled).
    float FillFraction() const;
    // The part of the screen rectangle that is drawn.
    Rectangle DrawnScreenRect() const;
};

} // namespace platform
