// BlowUpCounter: counts the times a car's engine blew up from its heat (not the deaths a race
// teardown causes), for the race report of command-line races and the measurement tools.
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace game {
class CarEngine;
}

namespace scenes {

class BlowUpCounter : public platform::Component {
public:
    platform::Ref<game::CarEngine> engine; // the car's engine, its own object's when unset
    int blowUps = 0;

    void Awake() override;
    void OnDestroy() override;
    void OnDeath();
};

} // namespace scenes
