#include "game/audio/AmbiencePlayer.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace game {

void AmbiencePlayer::Awake() {
    if (const platform::AudioSource* source = audioSource.Get()) {
        ownClip = source->clip;
        ownVolume = source->volume;
    }
}

void AmbiencePlayer::Play(std::shared_ptr<const platform::AudioClip> clip, float volume) {
    platform::AudioSource* source = audioSource.Get();
    if (!source) return;
    // The same file loaded again (the menus' desert wind, then a desert track's) plays on.
    const bool same = source->clip == clip || (source->clip && clip && source->clip->Name() == clip->Name() &&
                                               source->clip->Frames() == clip->Frames());
    if (!same) source->SetClip(std::move(clip));
    source->SetVolume(volume);
    // A source switched off (its volume at zero) ignores Play, as it should.
    if (!source->IsPlaying()) source->Play();
}

void AmbiencePlayer::PlayOwn() {
    Play(ownClip, ownVolume);
}

const platform::AudioClip* AmbiencePlayer::CurrentClip() const {
    const platform::AudioSource* source = audioSource.Get();
    return source ? source->clip.get() : nullptr;
}

} // namespace game
