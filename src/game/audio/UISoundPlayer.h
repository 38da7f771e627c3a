// UISoundPlayer: the one player of menu sounds. Each Play sounds the next clip of its list and the
// last clip repeats once the list is used up: the clip on the source first, then audioClips[1],
// audioClips[2], ... The player created last is the Instance.
#pragma once

#include <memory>
#include <vector>

#include "game/audio/SliderSoundPlayer.h"
#include "game/audio/SoundPlayer.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioClip;
}

namespace game {

class UISoundPlayer : public SliderSoundPlayer {
public:
    static inline platform::Ref<UISoundPlayer> Instance;

    platform::Ref<SoundPlayer> soundPlayer;                             // designer
    std::vector<std::shared_ptr<const platform::AudioClip>> audioClips; // designer, in order of use
    int lastClipIndex = -1;                                             // audioClips.size() - 1
    int clipIndex = 0; // the clip the next Play sounds (the one on the source until then)

    void Awake() override;
    void Play();

private:
    // A source changes its clip only while stopped, so the next clip goes on at the start of the
    // next Play rather than right after starting this one, which would cut this one off.
    bool nextClipPending = false;
};

} // namespace game
