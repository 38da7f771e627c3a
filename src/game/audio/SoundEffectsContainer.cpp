/*
 * Chooses a clip by index before playing, changing currentClipIndex, maxLifeTime and the source's
 * clip together.
 */
#include "game/audio/SoundEffectsContainer.h"

#include "platform/audio/AudioClip.h"

namespace game {

void SoundEffectsContainer::DoAwake() {
    SoundEffect::DoAwake();
    currentClipIndex = 0;
    if (!audioClips.empty() && audioClips[0]) maxLifeTime = audioClips[0]->Length();
}

void SoundEffectsContainer::DoOnEnable(int index) {
    TimedEffect::DoOnEnable();
    // An index outside the list, such as 3 with three clips, changes nothing, and the current clip
    // plays again.
    if (index != currentClipIndex && index >= 0 && static_cast<size_t>(index) < audioClips.size()) {
        currentClipIndex = index;
        const std::shared_ptr<const platform::AudioClip>& clip = audioClips[static_cast<size_t>(index)];
        maxLifeTime = clip ? clip->Length() : 0.0f;
        SetAudioClip(clip);
    }
    PlaySound();
}

} // namespace game
