// SpriteAnimationEffect: an animation effect whose sprite drawing is switched on and off with it.
#pragma once

#include "game/effects/AnimationEffect.h"

namespace platform {
class SpriteRenderer;
}

namespace game {

class SpriteAnimationEffect : public AnimationEffect {
public:
    platform::Ref<platform::SpriteRenderer> spriteRenderer; // designer

    // The sprite drawing on, then the animation effect on.
    void DoOnEnable() override;
    // The effect off (flag and object), then the sprite drawing off.
    void DoOnDisable() override;
};

} // namespace game
