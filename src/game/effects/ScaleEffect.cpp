/*
 * Moves curScale a step towards endScale each frame while isScaling is set. Every switch-on begins
 * again from the scale recorded in DoAwake.
 */
#include "game/effects/ScaleEffect.h"

#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace game {

namespace {
platform::Vector3 MoveTowards(platform::Vector3 from, platform::Vector3 to, float maxStep) {
    const platform::Vector3 d = to - from;
    const float distance = d.Magnitude();
    if (distance <= maxStep || distance == 0.0f) return to;
    // From (1, 1, 1) to (4, 5, 1) the distance is 5, so a step of 1 gives (1.6, 1.8, 1).
    return from + d * (maxStep / distance);
}
} // namespace

void ScaleEffect::DoAwake() {
    Effect::DoAwake();
    if (platform::Transform* t = EffectTransform()) startScale = t->LocalScale();
    curScale = startScale;
}

void ScaleEffect::DoOnEnable() {
    curScale = startScale;
    // The scale is reset before the object becomes active, so it does not appear at the size the
    // last run reached.
    if (platform::Transform* t = EffectTransform()) t->SetLocalScale(startScale);
    isScaling = true;
    Effect::DoOnEnable();
}

void ScaleEffect::DoOnDisable() {
    isScaling = false;
    Effect::DoOnDisable();
}

void ScaleEffect::Update() {
    if (!isScaling) return;
    curScale = MoveTowards(curScale, endScale, scaleSpeed * platform::Time::DeltaTime());
    if (curScale.Magnitude() >= endScale.Magnitude()) {
        isScaling = false;
        return;
    }
    if (platform::Transform* t = EffectTransform()) t->SetLocalScale(curScale);
}

} // namespace game
