/*
 * Brings up OpenAL on a real device or, failing that, on a loopback device, and keeps the one
 * context the process uses. The constructor publishes itself through current, opens a device, then
 * sets up the state that needs a current context. Voices and clips enter themselves in two lists;
 * ApplyGains walks the voices when the mixer reports new gains, and the destructor detaches both
 * kinds before the context goes. Update drives time: mixer fades first, then either the clocks of
 * unheard voices or a discarded render.
 */
#include "platform/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoice.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
AudioSystem* current = nullptr;

// Enough for every pooled effect of a two-player race with room to spare; OpenAL Soft's own default
// of 256 would be reached by pools that grow.
constexpr ALCint kMonoSources = 1024;
constexpr ALCint kStereoSources = 32;
constexpr int kScratchFrames = 1024;

LPALCLOOPBACKOPENDEVICESOFT loopbackOpenDevice = nullptr;
LPALCISRENDERFORMATSUPPORTEDSOFT isRenderFormatSupported = nullptr;
LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

// Extension functions are not linked directly but looked up at run time. One missing pointer makes
// the loopback device unusable, so the result is true only when the three of them were found.
bool LoadLoopbackFunctions() {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    loopbackOpenDevice = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    isRenderFormatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    return loopbackOpenDevice && isRenderFormatSupported && renderSamples;
}
ALCdevice* Dev(void* device) {
    return static_cast<ALCdevice*>(device);
}
ALCcontext* Ctx(void* context) {
    return static_cast<ALCcontext*>(context);
}
} // namespace

AudioSystem* AudioSystem::Current() {
    return current;
}

AudioSystem::AudioSystem(const AudioSystemDef& def)
    : renderInUpdate(def.renderLoopbackInUpdate), unheard(def.unheard) {
    if (current) {
        // OpenAL has one current context per process; a second system would steal the first one's.
        Log::Error("An audio system is already running; the new one stays silent");
        // current still points to the first system, so this object's destructor will return early
        // and leave that system's context alone.
        return;
    }
    current = this;
    mixer.SetOnChanged([this] { ApplyGains(); });

    if (!def.forceLoopback && OpenDevice(def)) {
        CreateContextState();
        return;
    }
    if (!def.forceLoopback) {
        const std::string which = def.deviceName.empty() ? std::string("the default audio device")
                                                         : "audio device \"" + def.deviceName + "\"";
        Log::Warning("Cannot open " + which + "; sound is off (running on a silent loopback device)");
    }
    if (OpenLoopback(def.loopbackFrequency)) {
        CreateContextState();
    } else {
        Log::Error("Cannot open OpenAL's loopback device either; the game runs without sound");
    }
}

AudioSystem::~AudioSystem() {
    if (current != this) return;
    // Voices first: their sources hold the clips' buffers, which OpenAL will not delete while attached.
    for (AudioVoice* voice : voices) voice->Detach();
    voices.clear();
    for (AudioClip* clip : clips) clip->Detach();
    clips.clear();
    // A context must not be current when it is destroyed, and a device can be closed only once its
    // contexts are gone, hence this order.
    if (context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(Ctx(context));
    }
    if (device) alcCloseDevice(Dev(device));
    current = nullptr;
}

bool AudioSystem::OpenDevice(const AudioSystemDef& def) {
    device = alcOpenDevice(def.deviceName.empty() ? nullptr : def.deviceName.c_str());
    if (!device) return false;
    // Attribute lists are pairs of key and value closed by a zero. The source counts are requests;
    // the device may grant fewer, which AcquireSource notices.
    const ALCint attributes[] = {ALC_MONO_SOURCES, kMonoSources, ALC_STEREO_SOURCES, kStereoSources, 0};
    context = alcCreateContext(Dev(device), attributes);
    if (!context || alcMakeContextCurrent(Ctx(context)) != ALC_TRUE) {
        // Both handles go back to null, so HasContext reports false and OpenLoopback can start
        // from nothing.
        if (context) alcDestroyContext(Ctx(context));
        context = nullptr;
        alcCloseDevice(Dev(device));
        device = nullptr;
        return false;
    }
    ALCint rate = 0;
    alcGetIntegerv(Dev(device), ALC_FREQUENCY, 1, &rate);
    frequency = rate;
    return true;
}

bool AudioSystem::OpenLoopback(int requestedFrequency) {
    if (!LoadLoopbackFunctions()) return false;
    const ALCint rate = std::clamp(requestedFrequency, 8000, 192000);
    device = loopbackOpenDevice(nullptr);
    if (!device) return false;
    if (!isRenderFormatSupported(Dev(device), rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(Dev(device));
        device = nullptr;
        return false;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 rate,
                                 ALC_MONO_SOURCES,
                                 kMonoSources,
                                 ALC_STEREO_SOURCES,
                                 kStereoSources,
                                 0};
    context = alcCreateContext(Dev(device), attributes);
    if (!context || alcMakeContextCurrent(Ctx(context)) != ALC_TRUE) {
        if (context) alcDestroyContext(Ctx(context));
        context = nullptr;
        alcCloseDevice(Dev(device));
        device = nullptr;
        return false;
    }
    loopback = true;
    frequency = rate;
    scratch.assign(static_cast<size_t>(kScratchFrames) * 2, 0.0f);
    return true;
}

// Runs only after a context became current, because alDistanceModel and the listener's values go
// to the current context. The clamped inverse model is what gives voices their falloff between the
// minimum and maximum distance.
void AudioSystem::CreateContextState() {
    const ALCchar* name = alcGetString(Dev(device), ALC_DEVICE_SPECIFIER);
    deviceName = name ? name : "";
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    listener.Apply();
    voices.reserve(256);
    clips.reserve(256);
}

bool AudioSystem::RenderLoopback(float* out, int frames) {
    if (frames <= 0 || !out) return false;
    if (!loopback || !context) {
        std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
        return false;
    }
    renderSamples(Dev(device), out, frames);
    return true;
}

void AudioSystem::Update(float realDeltaSeconds) {
    // Comes before any rendering, so that the samples of this step already use the new gains.
    mixer.Update(realDeltaSeconds);
    if (unheard) {
        // The same one-second cap as for rendering keeps a stalled frame from skipping far ahead
        // in the sounds.
        if (realDeltaSeconds > 0.0f)
            for (AudioVoice* voice : voices) voice->AdvanceUnheard(std::min(realDeltaSeconds, 1.0f));
        return;
    }
    if (!loopback || !context || !renderInUpdate || !(realDeltaSeconds > 0.0f)) return;
    // Never more than a second at once: a stalled frame must not turn into a long render.
    pendingFrames += static_cast<double>(std::min(realDeltaSeconds, 1.0f)) * frequency;
    // At 44100 Hz, 0.025 seconds are 1102.5 frames: one pass renders 1024, the next 78, and the
    // remaining half frame waits for the next Update. Without that remainder playback would slowly
    // fall behind the clock.
    while (pendingFrames >= 1.0) {
        int frames = static_cast<int>(std::min<double>(pendingFrames, kScratchFrames));
        renderSamples(Dev(device), scratch.data(), frames);
        pendingFrames -= frames;
    }
}

unsigned int AudioSystem::AcquireSource() {
    if (!context) return 0;
    // Clears an error left by an earlier call, which would otherwise be taken for a failure of
    // alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) {
        if (!sourcesExhaustedReported) {
            Log::Warning("The audio device has no sources left; further sounds stay silent");
            sourcesExhaustedReported = true;
        }
        return 0;
    }
    return source;
}

void AudioSystem::RegisterVoice(AudioVoice* voice) {
    voices.push_back(voice);
}

void AudioSystem::UnregisterVoice(AudioVoice* voice) {
    auto it = std::find(voices.begin(), voices.end(), voice);
    // The last entry fills the gap, which avoids shifting the rest but changes the order, so
    // nothing may rely on it. Removing during a walk over the list could skip the moved entry.
    if (it != voices.end()) {
        *it = voices.back();
        voices.pop_back();
    }
}

void AudioSystem::RegisterClip(AudioClip* clip) {
    clips.push_back(clip);
}

void AudioSystem::UnregisterClip(AudioClip* clip) {
    auto it = std::find(clips.begin(), clips.end(), clip);
    if (it != clips.end()) {
        *it = clips.back();
        clips.pop_back();
    }
}

void AudioSystem::ApplyGains() {
    for (AudioVoice* voice : voices) voice->ApplyGain();
}

} // namespace platform
