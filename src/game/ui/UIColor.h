// Paints a group of UI images in one player's colour (the player's name plate, the edge of their
// half of the screen). The game manager hands it the colour at each race build.
#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class Image;
}

namespace game {

class UIColor : public platform::Component {
public:
    std::vector<platform::Ref<platform::Image>> images; // designer
    platform::Color color;

    void SetColor(platform::Color value) { color = value; }
    // Every image takes the stored colour at once (no fade).
    void DOColor();
};

} // namespace game
