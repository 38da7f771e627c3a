/*
 * Copies the stored colour to each image that is still present.
 */
#include "game/ui/UIColor.h"

#include "platform/ui/Image.h"

namespace game {

void UIColor::DOColor() {
    for (const auto& image : images)
        if (platform::Image* i = image.Get()) i->color = color;
}

} // namespace game
