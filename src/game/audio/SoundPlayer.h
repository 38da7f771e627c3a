// SoundPlayer: one audio source driven by code that repeats its requests every frame (the car's
// engine loops). It remembers the volume, loop flag and playing state it last gave the source, so a
// request that changes nothing never touches the source. The remembered state starts as the
// source's own when the player is created; Play and Stop go straight to the source and leave the
// remembered playing state alone, so a player is driven either through SetPlaying or through
// Play/Stop, not both.
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class AudioSource;
}

namespace game {

class SoundPlayer : public platform::Component {
public:
    platform::Ref<platform::AudioSource> audioSource; // designer
    float cachedVolume = 1.0f;
    bool cachedLoop = false;
    bool cachedIsPlaying = false;

    // The source plays its clip from the start.
    virtual void Play();
    // Reads the cached values from the source.
    void Awake() override;

    void Stop();
    void SetSoundVolume(float volume);
    void SetPlaying(bool playing);
    void SetLoop(bool loop);
};

} // namespace game
