// SoundEffectsContainer: a sound effect that can play any one of several clips; an effect container
// switches it on with the index of the clip to play. Its life time follows the clip in use. Its
// source is expected to hold audioClips[0] when it is created.
#pragma once

#include <memory>
#include <vector>

#include "game/audio/SoundEffect.h"
#include "game/effects/IndexedSoundEffect.h"

namespace game {

class SoundEffectsContainer : public SoundEffect, public IndexedSoundEffect {
public:
    std::vector<std::shared_ptr<const platform::AudioClip>> audioClips; // designer
    int currentClipIndex = 0; // the clip of audioClips on the source

    using SoundEffect::DoOnEnable;

    void DoAwake() override;
    // Switched on playing audioClips[index]; index is expected to lie within audioClips.
    void DoOnEnable(int index) override;
};

} // namespace game
