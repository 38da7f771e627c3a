// AmbiencePlayer: the one looping atmosphere of the game (the options page's atmosphere source,
// which follows the "Atmo" level and is switched off while that volume is zero). The menus give the
// source its own clip; a track scene asks for the ambience of its theme while it is loaded
// (TrackAmbience) and gives the source back when it goes. Changing the clip restarts the loop;
// asking for the clip already playing changes nothing, so two tracks of one theme in a row play on
// without a seam. A source that is switched off is left silent; the options page starts it again,
// with whatever clip it holds then.
#pragma once

#include <memory>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class AudioClip;
class AudioSource;
} // namespace platform

namespace game {

class AmbiencePlayer : public platform::Component {
public:
    platform::Ref<platform::AudioSource> audioSource; // designer: the atmosphere source

    // The source's clip and volume when this component woke: what the menus play.
    std::shared_ptr<const platform::AudioClip> ownClip;
    float ownVolume = 1.0f;

    void Awake() override;

    // Puts the clip and volume on the source and keeps it playing (when the source is on).
    void Play(std::shared_ptr<const platform::AudioClip> clip, float volume);
    // Back to the menus' own clip and volume.
    void PlayOwn();
    // The clip on the source now, or null.
    const platform::AudioClip* CurrentClip() const;
};

} // namespace game
