/*
 * Steps through a clip list on one SoundPlayer, loading each clip just before it plays.
 */
#include "game/audio/UISoundPlayer.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"

namespace game {

void UISoundPlayer::Awake() {
    Instance = this;
    lastClipIndex = static_cast<int>(audioClips.size()) - 1;
}

void UISoundPlayer::Play() {
    SoundPlayer* player = soundPlayer.Get();
    if (!player) return;
    if (nextClipPending && clipIndex >= 0 && clipIndex <= lastClipIndex &&
        static_cast<size_t>(clipIndex) < audioClips.size()) {
        if (platform::AudioSource* source = player->audioSource.Get())
            source->SetClip(audioClips[static_cast<size_t>(clipIndex)]);
    }
    player->Play();
    // With three clips the index runs 0, 1, 2, 2; with none it becomes -1, and the range test
    // keeps the source's clip.
    clipIndex = std::min(clipIndex + 1, lastClipIndex);
    nextClipPending = true;
}

} // namespace game
