// FadeEffect: a timed effect that fades a group of sprite drawings out before it ends: they keep
// the opacity they were made with until fadeStartTime seconds after the effect was switched on, then
// thin out evenly to nothing at maxLifeTime, when the effect switches itself off. Switching it on
// again restores their opacity. The wreck of a blown-up car goes this way.
#pragma once

#include <vector>

#include "game/effects/TimedEffect.h"
#include "platform/core/Ref.h"

namespace platform {
class SpriteRenderer;
}

namespace game {

class FadeEffect : public TimedEffect {
public:
    // Designer values.
    std::vector<platform::Ref<platform::SpriteRenderer>> renderers;
    float fadeStartTime = 0.0f; // seconds after switching on

    // The drawings' opacity at creation, in the order of renderers.
    std::vector<float> baseAlpha;

    // The share of the opacity left at a time after switching on: 1 until fadeStartTime, 0 at
    // maxLifeTime and after.
    float Opacity(float lifeTime) const;

    void DoAwake() override;
    void DoOnEnable() override;
    void Update() override;

private:
    void Apply(float opacity);
};

} // namespace game
