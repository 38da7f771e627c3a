/*
 * Passes requests to one audio source, dropping those that match the cached volume, loop flag or
 * playing state.
 */
#include "game/audio/SoundPlayer.h"

#include "platform/audio/AudioSource.h"

namespace game {

// Without this reading, a source at volume 0.5 beside the default cache of 1 would ignore
// SetSoundVolume(1).
void SoundPlayer::Awake() {
    if (platform::AudioSource* source = audioSource.Get()) {
        cachedVolume = source->volume;
        cachedLoop = source->loop;
        cachedIsPlaying = source->IsPlaying();
    }
}

void SoundPlayer::Play() {
    if (platform::AudioSource* source = audioSource.Get()) source->Play();
}

void SoundPlayer::Stop() {
    if (platform::AudioSource* source = audioSource.Get()) source->Stop();
}

void SoundPlayer::SetSoundVolume(float volume) {
    if (volume == cachedVolume) return;
    cachedVolume = volume;
    if (platform::AudioSource* source = audioSource.Get()) source->SetVolume(volume);
}

void SoundPlayer::SetPlaying(bool playing) {
    // The cache holds the last request, not what the source is doing: after a clip ends by itself,
    // SetPlaying(true) starts it again only once SetPlaying(false) has come between.
    if (playing == cachedIsPlaying) return;
    cachedIsPlaying = playing;
    platform::AudioSource* source = audioSource.Get();
    if (!source) return;
    if (playing)
        source->Play();
    else
        source->Stop();
}

void SoundPlayer::SetLoop(bool loop) {
    if (loop == cachedLoop) return;
    cachedLoop = loop;
    if (platform::AudioSource* source = audioSource.Get()) source->SetLoop(loop);
}

} // namespace game
