// One playing sound: an OpenAL source with a clip, volume, pitch, loop flag, mixer group and, for sounds
// placed in the world, a position. The AudioSource component wraps one voice.
//
// The heard gain is volume × the group's mixer gain × the listener volume; the audio system updates it
// whenever the mixer changes. IsPlaying() asks the device, so it turns false by itself when a clip that
// does not loop has played to its end.
//
// A voice belongs to the audio system that was current when it was made. Without one (or after that
// system has closed) it keeps its settings and plays nothing. Setters cost no allocation, so they can
// be called every frame.
#pragma once

#include <memory>

#include "platform/audio/AudioGroup.h"
#include "platform/core/Vector3.h"

namespace platform {

class AudioClip;
class AudioSystem;

class AudioVoice {
public:
    // On AudioSystem::Current().
    AudioVoice();
    // On the given system; null makes a silent voice.
    explicit AudioVoice(AudioSystem* system);
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    // Changing the clip stops the voice; setting the clip it already has does nothing. A clip of
    // another (closed) audio system is kept but stays silent.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip; }

    // Clamped to [0, 1].
    void SetVolume(float volume);
    float Volume() const { return volume; }
    // Playback speed and pitch factor, clamped to [0.01, 10]; 1 is the clip as recorded.
    void SetPitch(float pitch);
    float Pitch() const { return pitch; }
    // May change while playing.
    void SetLoop(bool loop);
    bool Loop() const { return loop; }
    // The mixer group whose level applies; Sound by default.
    void SetGroup(AudioGroup group);
    AudioGroup Group() const { return group; }

    // A disabled voice is stopped and ignores Play() until enabled again. Enabling does not start it.
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled; }

    // A spatial voice is heard from its position relative to the listener (panned and attenuated with
    // distance); a non-spatial one (the default) sounds the same everywhere, as music and menu sounds
    // should. Two-channel clips are never placed.
    void SetSpatial(bool spatial);
    bool Spatial() const { return spatial; }
    // World position in metres, scene axes.
    void SetPosition(Vector3 position);
    Vector3 Position() const { return position; }
    // Full volume up to minDistance, then falling off as minDistance / distance, down to the level at
    // maxDistance, beyond which it stays. Defaults 10 m and 100 m, sized for a top view of the track.
    void SetDistanceRange(float minDistance, float maxDistance);
    float MinDistance() const { return minDistance; }
    float MaxDistance() const { return maxDistance; }

    // Plays the clip from its start (also when it was playing). Nothing happens while disabled or
    // without a clip.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Playback position in seconds within the clip; 0 when stopped.
    float Time() const;

    // Whether the voice has a source on a live audio device.
    bool HasSource() const { return source != 0; }

private:
    friend class AudioSystem;

    // Called by the audio system: the mixer changed, or the system closes before the voice.
    void ApplyGain();
    void Detach();
    void ApplyPlacement();
    unsigned int ClipBuffer() const;
    bool SystemUnheard() const;
    // On an unheard system: moves the playback position on by the clock (see AudioSystemDef).
    void AdvanceUnheard(float seconds);

    AudioSystem* system = nullptr;
    unsigned int source = 0;
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    AudioGroup group = AudioGroup::Sound;
    bool enabled = true;
    bool spatial = false;
    Vector3 position;
    float minDistance = 10.0f;
    float maxDistance = 100.0f;
    // Playing state and position kept by the clock on an unheard system.
    bool clockPlaying = false;
    float clockTime = 0.0f;
};

} // namespace platform
