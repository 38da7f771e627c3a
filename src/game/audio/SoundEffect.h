// SoundEffect: an effect that plays its audio source once each time it is switched on and switches
// itself off when the clip is over (its life time is the clip's length, taken when it is created).
// Each play may draw a new pitch from a range.
#pragma once

#include <memory>

#include "game/effects/TimedEffect.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioClip;
class AudioSource;
} // namespace platform

namespace game {

class SoundEffect : public TimedEffect {
public:
    platform::Ref<platform::AudioSource> audioSource; // designer; its clip is the effect's sound
    bool doRandomizePitch = false;                    // designer
    float minPitch = 1.0f;                            // designer
    float maxPitch = 1.0f;                            // designer

    // The effect's creation step, then its life time becomes the length of the source's clip.
    void DoAwake() override;
    // Switched on and sounding.
    void DoOnEnable() override;
    // Switched on, sounding only when silent is false.
    void DoOnEnable(bool silent);
    void PlaySound();
    void StopSound();
    // Puts the clip on the source unless it is already there.
    void SetAudioClip(std::shared_ptr<const platform::AudioClip> clip);
    // Switched off, then the source stops.
    void DoOnDisable() override;
};

} // namespace game
