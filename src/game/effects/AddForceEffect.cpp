/*
 * Turns the effect on, then pushes and spins the body; with no body or transform it goes on
 * without either.
 */
#include "game/effects/AddForceEffect.h"

#include "game/effects/EffectRandom.h"
#include "game/effects/ForceReceiver3D.h"
#include "platform/scene/Transform.h"

namespace game {

void AddForceEffect::DoOnEnable() {
    Effect::DoOnEnable();
    ForceReceiver3D* body = thisRigidbody.Get();
    platform::Transform* t = EffectTransform();
    if (!body || !t) return;
    body->AddForce(t->Right() * EffectRandom::Range(forceMin, forceMax));
    // This point is not normalised, so its length, at most 1, also scales the torque down.
    const platform::Vector3 axis = EffectRandom::InsideUnitSphere();
    body->AddTorque(axis * EffectRandom::Range(forceMin, forceMax));
}

void AddForceEffect::DoOnDisable() {
    Effect::DoOnDisable();
}

} // namespace game
