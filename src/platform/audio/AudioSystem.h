// The game's audio output: opens the audio device, owns the mixer and the listener, and keeps track of
// the voices and clips made on it so that closing it leaves none of them dangling.
//
// When no device can be opened (no sound card, a build server) it runs on OpenAL Soft's loopback device
// instead, says so once through the log and stays silent: everything works, nothing is heard. Tests ask
// for the loopback device on purpose and listen through RenderLoopback().
//
// There is one audio system at a time; Current() returns it while it exists. Voices and clips made
// without naming a system use it. Single-threaded, like the rest of the engine.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"

namespace platform {

class AudioClip;
class AudioVoice;

struct AudioSystemDef {
    // Skip the real device and render on the loopback device (tests, headless runs).
    bool forceLoopback = false;
    // Device to open; empty for the system's default.
    std::string deviceName;
    // Sample rate of the loopback device, in Hz.
    int loopbackFrequency = 44100;
    // On the loopback device nothing plays on unless samples are rendered. With this set, Update()
    // renders (and drops) as many samples as time has passed, so clips end at the same time as on a
    // real device. Tests that render themselves turn it off.
    bool renderLoopbackInUpdate = true;
    // Nobody hears this run (a headless race, a tool): nothing is mixed at all. Voices keep their
    // playing state and playback position by the clock instead (Update advances them by the real
    // delta and pitch), so clips still end when they would have, at no mixing cost.
    bool unheard = false;
};

class AudioSystem {
public:
    explicit AudioSystem(const AudioSystemDef& def = {});
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The audio system that exists now, or null.
    static AudioSystem* Current();

    // Whether sound is produced at all (a device or the loopback device is open).
    bool HasContext() const { return context != nullptr; }
    bool IsLoopback() const { return loopback; }
    // See AudioSystemDef::unheard.
    bool Unheard() const { return unheard; }
    // Output sample rate in Hz (0 without a context).
    int Frequency() const { return frequency; }
    // Name of the open device, as OpenAL reports it.
    const std::string& DeviceName() const { return deviceName; }

    // Mixes `frames` stereo frames (interleaved float, 2 × frames values) into out. Only the loopback
    // device can be rendered; otherwise out is zeroed and false returned.
    bool RenderLoopback(float* out, int frames);

    // Once per frame with the real (unscaled) delta: advances mixer fades and, on the loopback device,
    // playback time (see AudioSystemDef::renderLoopbackInUpdate).
    void Update(float realDeltaSeconds);

    AudioMixer& Mixer() { return mixer; }
    const AudioMixer& Mixer() const { return mixer; }
    AudioListener& Listener() { return listener; }
    const AudioListener& Listener() const { return listener; }

private:
    friend class AudioVoice;
    friend class AudioClip;

    bool OpenDevice(const AudioSystemDef& def);
    bool OpenLoopback(int requestedFrequency);
    void CreateContextState();
    // A fresh OpenAL source, or 0 (logged once) when the device has none left.
    unsigned int AcquireSource();
    void RegisterVoice(AudioVoice* voice);
    void UnregisterVoice(AudioVoice* voice);
    void RegisterClip(AudioClip* clip);
    void UnregisterClip(AudioClip* clip);
    void ApplyGains();

    // OpenAL's ALCdevice and ALCcontext, kept opaque so that only the audio sources include OpenAL
    // (its handle types are spelled differently between versions and cannot be forward-declared).
    void* device = nullptr;
    void* context = nullptr;
    bool loopback = false;
    bool renderInUpdate = true;
    bool unheard = false;
    bool sourcesExhaustedReported = false;
    int frequency = 0;
    double pendingFrames = 0.0;
    std::string deviceName;
    std::vector<float> scratch;

    AudioMixer mixer;
    AudioListener listener;
    // Everything that holds OpenAL objects of this device; released before the device closes. Voices
    // and clips add and remove themselves, so the lists only hold live objects.
    std::vector<AudioVoice*> voices;
    std::vector<AudioClip*> clips;
};

} // namespace platform
