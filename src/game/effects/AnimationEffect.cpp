/*
 * Plays the configured state after the timed effect is on; without an animator nothing plays.
 */
#include "game/effects/AnimationEffect.h"

#include "platform/render/Animator.h"

namespace game {

void AnimationEffect::DoOnEnable() {
    TimedEffect::DoOnEnable();
    if (platform::Animator* a = animator.Get()) a->Play(animationName, animationLayer, normalizedtime);
}

} // namespace game
