/*
 * Switches a car body's angular drag between the tied value and the one read in Awake, following
 * the thrower's hasRopes at each physics step.
 */
#include "game/hook/SwingDamping.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace game {

void SwingDamping::Awake() {
    if (!thisRigidbody2D || !throwHook) {
        platform::Log::Error("SwingDamping on '" + gameObject()->name + "' lacks its body or hook thrower");
        return;
    }
    freeAngularDrag = thisRigidbody2D->angularDrag;
}

void SwingDamping::FixedUpdate() {
    platform::Rigidbody2D* body = thisRigidbody2D.Get();
    const ThrowHook* hook = throwHook.Get();
    if (!body || !hook) return;
    const float wanted = hook->hasRopes ? tiedAngularDrag : freeAngularDrag;
    // A drag set elsewhere lasts only until the next step with both references set.
    if (body->angularDrag != wanted) body->SetAngularDrag(wanted);
}

} // namespace game
