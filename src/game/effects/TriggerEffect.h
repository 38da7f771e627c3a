// TriggerEffect: switches an effect on each time this component is switched on (its object becomes
// active or the component is enabled), for effects that should start with whatever carries them.
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace game {

class Effect;

class TriggerEffect : public platform::Component {
public:
    platform::Ref<Effect> effect; // designer

    void OnEnable() override;
};

} // namespace game
