// CarColor: paints the renderers that make up a car's body in its player's colour. The artwork is
// white and grey so the colour shows through.
#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class SpriteRenderer;
}

namespace game {

class CarColor : public platform::Component {
public:
    std::vector<platform::Ref<platform::SpriteRenderer>> spriteRenderer; // designer
    platform::Color color = platform::Color::White();

    void SetColor(platform::Color value) { color = value; }
    // Every renderer takes the colour at once (no fade).
    void DOColor();
    platform::Color GetColor() const { return color; }
};

} // namespace game
