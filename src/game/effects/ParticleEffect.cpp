/*
 * Starts the particle system once the timed effect is on; without one, only the effect switches.
 */
#include "game/effects/ParticleEffect.h"

#include "platform/render/ParticleSystem.h"

namespace game {

void ParticleEffect::DoOnEnable() {
    TimedEffect::DoOnEnable();
    if (platform::ParticleSystem* ps = thisParticleSystem.Get()) ps->Play();
}

void ParticleEffect::DoOnDisable() {
    Effect::DoOnDisable();
}

} // namespace game
