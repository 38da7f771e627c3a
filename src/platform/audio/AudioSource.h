// AudioSource: the component through which every sound of the game plays. Wraps one AudioVoice;
// a spatial source follows its object's position. Switching the component (or its object) off stops
// the sound, as a switched-off source makes no sound.
#pragma once

#include <memory>

#include "platform/audio/AudioGroup.h"
#include "platform/audio/AudioVoice.h"
#include "platform/scene/Component.h"

namespace platform {

class AudioClip;

class AudioSource : public Component {
public:
    // Designer values.
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool spatial = false;
    // Spatial sources: full volume up to minDistance metres from the listener, then falling off as
    // minDistance / distance down to the level at maxDistance (see AudioVoice::SetDistanceRange).
    float minDistance = 10.0f;
    float maxDistance = 100.0f;
    AudioGroup group = AudioGroup::Sound;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void Play();
    void Stop();
    bool IsPlaying() const;

    void SetClip(std::shared_ptr<const AudioClip> c);
    void SetVolume(float v);
    void SetPitch(float p);
    void SetLoop(bool l);
    void SetGroup(AudioGroup g);
    // Seconds of the clip, 0 without one.
    float ClipLength() const;

private:
    void Apply();
    std::unique_ptr<AudioVoice> voice;
};

} // namespace platform
