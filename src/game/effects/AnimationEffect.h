// AnimationEffect: a timed effect that plays one named state of an animator when it is switched on.
#pragma once

#include <string>

#include "game/effects/TimedEffect.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
}

namespace game {

class AnimationEffect : public TimedEffect {
public:
    platform::Ref<platform::Animator> animator; // designer
    std::string animationName;                  // designer
    int animationLayer = 0;                     // designer
    float normalizedtime = 0.0f;                // designer: 0 the start of the state, 1 its end

    // Life time 0 and the effect on, then the state plays from normalizedtime.
    void DoOnEnable() override;
};

} // namespace game
