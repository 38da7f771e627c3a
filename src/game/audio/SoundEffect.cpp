/*
 * Ties an audio source to an effect's on and off steps, running the base class step first in each.
 * Without a source the sound calls do nothing.
 */
#include "game/audio/SoundEffect.h"

#include "game/effects/EffectRandom.h"
#include "platform/audio/AudioSource.h"

namespace game {

void SoundEffect::DoAwake() {
    TimedEffect::DoAwake();
    if (platform::AudioSource* source = audioSource.Get()) maxLifeTime = source->ClipLength();
}

void SoundEffect::DoOnEnable() {
    TimedEffect::DoOnEnable();
    PlaySound();
}

void SoundEffect::DoOnEnable(bool silent) {
    // Calls the base step directly, because the overload without arguments would play the sound
    // even when silent.
    TimedEffect::DoOnEnable();
    if (!silent) PlaySound();
}

void SoundEffect::PlaySound() {
    platform::AudioSource* source = audioSource.Get();
    if (!source) return;
    if (doRandomizePitch) source->SetPitch(EffectRandom::Range(minPitch, maxPitch));
    source->Play();
}

void SoundEffect::StopSound() {
    if (platform::AudioSource* source = audioSource.Get()) source->Stop();
}

void SoundEffect::SetAudioClip(std::shared_ptr<const platform::AudioClip> clip) {
    platform::AudioSource* source = audioSource.Get();
    // Only the source changes here; maxLifeTime stays as it was, so a caller that swaps clips sets
    // it too.
    if (source && source->clip != clip) source->SetClip(std::move(clip));
}

void SoundEffect::DoOnDisable() {
    Effect::DoOnDisable();
    StopSound();
}

} // namespace game
