/*
 * Keeps the designer's settings in public fields and mirrors them into a voice that exists only
 * from Awake on. Setters store first and forward when there is a voice, so values given earlier
 * are not lost: Awake sends them through Apply. A direct write to a field after that does not
 * reach the voice by itself.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"

namespace platform {

void AudioSource::Awake() {
    voice = std::make_unique<AudioVoice>();
    Apply();
}

void AudioSource::Apply() {
    if (!voice) return;
    voice->SetClip(clip);
    voice->SetVolume(volume);
    voice->SetPitch(pitch);
    voice->SetLoop(loop);
    voice->SetGroup(group);
    voice->SetSpatial(spatial);
    voice->SetDistanceRange(minDistance, maxDistance);
    if (transform()) voice->SetPosition(transform()->Position());
}

void AudioSource::OnEnable() {
    if (!voice) return;
    // Enabling comes first, because a disabled voice ignores Play.
    voice->SetEnabled(true);
    if (playOnAwake) voice->Play();
}

void AudioSource::OnDisable() {
    if (voice) voice->SetEnabled(false);
}

void AudioSource::LateUpdate() {
    if (voice && spatial) voice->SetPosition(transform()->Position());
}

void AudioSource::Play() {
    if (!voice || !IsActiveAndEnabled()) return;
    // A sound started before this frame's LateUpdate would otherwise begin at the position sent
    // earlier.
    if (spatial) voice->SetPosition(transform()->Position());
    voice->Play();
}

void AudioSource::Stop() {
    if (voice) voice->Stop();
}

bool AudioSource::IsPlaying() const {
    return voice && voice->IsPlaying();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> c) {
    clip = std::move(c);
    if (voice) voice->SetClip(clip);
}

void AudioSource::SetVolume(float v) {
    volume = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    if (voice) voice->SetVolume(volume);
}

void AudioSource::SetPitch(float p) {
    pitch = p;
    if (voice) voice->SetPitch(p);
}

void AudioSource::SetLoop(bool l) {
    loop = l;
    if (voice) voice->SetLoop(l);
}

void AudioSource::SetGroup(AudioGroup g) {
    group = g;
    if (voice) voice->SetGroup(g);
}

float AudioSource::ClipLength() const {
    return clip ? clip->Length() : 0.0f;
}

} // namespace platform
