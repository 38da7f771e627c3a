#include "scenes/BlowUpCounter.h"

#include "game/vehicle/CarEngine.h"
#include "platform/scene/GameObject.h"

namespace scenes {

void BlowUpCounter::Awake() {
    if (!engine.RawUnchecked()) engine = gameObject()->GetComponent<game::CarEngine>();
    if (game::CarEngine* e = engine.Get()) e->OnDeath.Add(this, &BlowUpCounter::OnDeath);
}

void BlowUpCounter::OnDestroy() {
    if (game::CarEngine* e = engine.Get()) e->OnDeath.Remove(this, &BlowUpCounter::OnDeath);
}

void BlowUpCounter::OnDeath() {
    // The engine marks a heat death before it resets the car; a teardown's reset does not.
    if (game::CarEngine* e = engine.Get(); e && e->hasExploded) ++blowUps;
}

} // namespace scenes
