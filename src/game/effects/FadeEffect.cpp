/*
 * Scales each renderer's alpha by a share computed from the effect's life time, always starting
 * from the alpha recorded in DoAwake, so repeated frames do not compound.
 */
#include "game/effects/FadeEffect.h"

#include <algorithm>

#include "platform/render/SpriteRenderer.h"

namespace game {

float FadeEffect::Opacity(float lifeTime) const {
    if (lifeTime <= fadeStartTime) return 1.0f;
    const float span = maxLifeTime - fadeStartTime;
    // Without a positive span there is nothing to divide by, so the fade is complete at once.
    if (!(span > 0.0f)) return 0.0f;
    // With start 2 and end 4, time 3 gives 0.5.
    return std::clamp(1.0f - (lifeTime - fadeStartTime) / span, 0.0f, 1.0f);
}

void FadeEffect::DoAwake() {
    baseAlpha.clear();
    baseAlpha.reserve(renderers.size());
    for (const platform::Ref<platform::SpriteRenderer>& r : renderers) {
        const platform::SpriteRenderer* renderer = r.Get();
        // A missing renderer still gets an entry, keeping both lists aligned by index.
        baseAlpha.push_back(renderer ? renderer->color.a : 1.0f);
    }
    TimedEffect::DoAwake();
}

void FadeEffect::DoOnEnable() {
    TimedEffect::DoOnEnable();
    Apply(1.0f);
}

void FadeEffect::Update() {
    TimedEffect::Update();
    if (isEnabled) Apply(Opacity(curLifeTime));
}

void FadeEffect::Apply(float opacity) {
    for (size_t i = 0; i < renderers.size() && i < baseAlpha.size(); ++i)
        if (platform::SpriteRenderer* renderer = renderers[i].Get())
            renderer->color.a = baseAlpha[i] * opacity;
}

} // namespace game
