// ParticleEffect: a timed effect that plays a particle system (a burst of sparks or dust) each time
// it is switched on.
#pragma once

#include "game/effects/TimedEffect.h"
#include "platform/core/Ref.h"

namespace platform {
class ParticleSystem;
}

namespace game {

class ParticleEffect : public TimedEffect {
public:
    platform::Ref<platform::ParticleSystem> thisParticleSystem; // designer

    // Life time 0 and the effect on, then the particle system plays.
    void DoOnEnable() override;
    // The effect off: flag off, object inactive.
    void DoOnDisable() override;
};

} // namespace game
