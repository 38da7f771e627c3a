/*
 * Forwards the component's enable callback to the effect, if one is set.
 */
#include "game/effects/TriggerEffect.h"

#include "game/effects/Effect.h"

namespace game {

void TriggerEffect::OnEnable() {
    if (Effect* e = effect.Get()) e->DoOnEnable();
}

} // namespace game
