/*
 * Stores settings in members and copies them to an OpenAL source when there is one, so a voice
 * without a source accepts calls and stays quiet. A constructed voice has both system and source
 * or neither, and Detach clears both. On an unheard system the source is kept but not played;
 * clockPlaying and clockTime stand in for its state, moved on by AdvanceUnheard.
 */
#include "platform/audio/AudioVoice.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"

namespace platform {

namespace {
bool IsNumber(float v) {
    return v == v;
}
} // namespace

AudioVoice::AudioVoice() : AudioVoice(AudioSystem::Current()) {}

AudioVoice::AudioVoice(AudioSystem* system_) {
    if (!system_ || !system_->HasContext()) return;
    source = system_->AcquireSource();
    if (source == 0) return;
    system = system_;
    system->RegisterVoice(this);
    // Gains above 1 come from mixer levels over 0 dB; the source must not clip them back to 1.
    alSourcef(source, AL_MAX_GAIN, AudioMixer::DecibelsToLinear(AudioMixer::kMaxDecibels));
    alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    ApplyPlacement();
    ApplyGain();
}

AudioVoice::~AudioVoice() {
    if (system) {
        system->UnregisterVoice(this);
        alSourceStop(source);
        // The buffer comes off here, before the clip member is released after this body, since
        // OpenAL does not delete a buffer still attached to a source.
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
    }
}

bool AudioVoice::SystemUnheard() const {
    return system && system->Unheard();
}

void AudioVoice::AdvanceUnheard(float seconds) {
    if (!clockPlaying) return;
    clockTime += seconds * pitch;
    const float length = clip ? clip->Length() : 0.0f;
    if (clockTime < length) return;
    // A looping 2-second clip at 1.8 seconds with pitch 1.5 reaches 2.4 after 0.4 seconds and
    // wraps to 0.4. Without a clip the length is 0, and the voice stops rather than dividing by
    // it.
    if (loop && length > 0.0f) {
        clockTime = std::fmod(clockTime, length);
    } else {
        clockPlaying = false;
        clockTime = 0.0f;
    }
}

void AudioVoice::Detach() {
    clockPlaying = false;
    if (source != 0) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
    }
    source = 0;
    system = nullptr;
}

unsigned int AudioVoice::ClipBuffer() const {
    // A buffer number means something only on the device it was made on, so a clip of another
    // system counts as no buffer.
    if (!clip || clip->system != system) return 0;
    return clip->buffer;
}

void AudioVoice::SetClip(std::shared_ptr<const AudioClip> newClip) {
    if (newClip == clip) return;
    clockPlaying = false;
    if (source != 0) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    clip = std::move(newClip);
    if (source != 0) alSourcei(source, AL_BUFFER, static_cast<ALint>(ClipBuffer()));
}

void AudioVoice::SetVolume(float v) {
    if (!IsNumber(v)) return;
    volume = std::clamp(v, 0.0f, 1.0f);
    ApplyGain();
}

void AudioVoice::SetPitch(float p) {
    if (!IsNumber(p)) return;
    pitch = std::clamp(p, 0.01f, 10.0f);
    if (source != 0) alSourcef(source, AL_PITCH, pitch);
}

void AudioVoice::SetLoop(bool l) {
    loop = l;
    if (source != 0) alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioVoice::SetGroup(AudioGroup g) {
    group = g;
    ApplyGain();
}

void AudioVoice::SetEnabled(bool e) {
    enabled = e;
    if (!enabled) Stop();
}

void AudioVoice::SetSpatial(bool s) {
    spatial = s;
    ApplyPlacement();
}

void AudioVoice::SetPosition(Vector3 p) {
    position = p;
    // OpenAL's z axis points out of the screen, so the sign flips: 5 becomes -5. A position set
    // while not spatial is kept and sent by ApplyPlacement later.
    if (source != 0 && spatial) alSource3f(source, AL_POSITION, p.x, p.y, -p.z);
}

void AudioVoice::SetDistanceRange(float minD, float maxD) {
    if (!IsNumber(minD) || !IsNumber(maxD)) return;
    // Keeps the minimum above zero and the maximum no smaller than it: a range of 50 to 20 becomes
    // 50 to 50, which means no falloff at all.
    minDistance = std::max(minD, 0.001f);
    maxDistance = std::max(maxD, minDistance);
    ApplyPlacement();
}

void AudioVoice::Play() {
    if (source == 0 || !enabled || ClipBuffer() == 0) return;
    if (SystemUnheard()) {
        clockPlaying = true;
        clockTime = 0.0f;
        return;
    }
    // Stopping first makes every Play start at the beginning, also for a voice that is playing.
    alSourceStop(source);
    alSourcePlay(source);
}

void AudioVoice::Stop() {
    clockPlaying = false;
    clockTime = 0.0f;
    if (source != 0) alSourceStop(source);
}

bool AudioVoice::IsPlaying() const {
    if (source == 0) return false;
    if (SystemUnheard()) return clockPlaying;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float AudioVoice::Time() const {
    if (source == 0) return 0.0f;
    if (SystemUnheard()) return clockTime;
    ALfloat seconds = 0.0f;
    alGetSourcef(source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioVoice::ApplyGain() {
    if (source == 0) return;
    // A volume of 0.5 in a group at +20 dB gives 0.5 × 10 = 5, within the maximum set in the
    // constructor.
    alSourcef(source, AL_GAIN, volume * system->Mixer().GroupGain(group));
}

void AudioVoice::ApplyPlacement() {
    if (source == 0) return;
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // With the defaults of 10 and 100, a spatial sound 40 metres away has a distance factor of 10
    // / 40 = 0.25, and from 100 metres on it stays at 0.1.
    alSourcef(source, AL_REFERENCE_DISTANCE, minDistance);
    alSourcef(source, AL_MAX_DISTANCE, maxDistance);
    if (spatial) {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(source, AL_POSITION, position.x, position.y, -position.z);
    } else {
        // Relative to the listener at its own position: heard straight ahead, without distance.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
}

} // namespace platform
