/*
 * Writes the stored colour into each listed renderer that still resolves, skipping the others.
 */
#include "game/vehicle/CarColor.h"

#include "platform/render/SpriteRenderer.h"

namespace game {

void CarColor::DOColor() {
    for (const platform::Ref<platform::SpriteRenderer>& r : spriteRenderer)
        if (platform::SpriteRenderer* renderer = r.Get()) renderer->color = color;
}

} // namespace game
