// EffectContainer: an effect that switches a fixed group of child effects together (the car
// explosion is one), one of them alone, or one element that is a sound-effects container with one
// of its sounds. That element is looked up once per index and remembered.
#pragma once

#include <vector>

#include "game/effects/Effect.h"
#include "game/effects/IndexedSoundEffect.h"

namespace game {

class EffectContainer : public Effect {
public:
    std::vector<platform::Ref<Effect>> effects; // designer
    int lastContainerIndex = -1;
    bool hasSoundContainer = false;
    int effectCount = 0;                  // effects.size(), taken in DoAwake
    platform::Ref<Effect> soundContainer; // effects[lastContainerIndex] when it is a sound container

    void DoAwake() override;
    // The container's own object on, then every child in order.
    void DoOnEnable() override;
    // The container's own object off, then every child in order.
    void DoOnDisable() override;
    // The container on, then effects[index] alone.
    void DoOnEnable(int index);
    // effects[index] alone off; the container stays on.
    void DoOnDisable(int index);
    // The container on, then sound soundIndex of the sound-effects container at effects[index].
    void DoOnEnable(int index, int soundIndex);

private:
    Effect* Child(int index) const;
    IndexedSoundEffect* sound = nullptr; // the sound side of soundContainer; used only while it lives
};

} // namespace game
