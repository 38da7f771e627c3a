/*
 * Keeps the renderer enabled for the whole time the effect is on; without a renderer the effect
 * itself still switches.
 */
#include "game/effects/SpriteAnimationEffect.h"

#include "platform/render/SpriteRenderer.h"

namespace game {

void SpriteAnimationEffect::DoOnEnable() {
    if (platform::SpriteRenderer* r = spriteRenderer.Get()) r->SetEnabled(true);
    AnimationEffect::DoOnEnable();
}

void SpriteAnimationEffect::DoOnDisable() {
    Effect::DoOnDisable();
    if (platform::SpriteRenderer* r = spriteRenderer.Get()) r->SetEnabled(false);
}

} // namespace game
