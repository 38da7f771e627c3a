// TrackAmbience: a track scene's atmosphere loop (the ambience of its theme). While the track scene
// is loaded the game's AmbiencePlayer plays it; when the scene goes, the player is given back to the
// menus' own atmosphere. The player is the one loaded AmbiencePlayer when left unset.
#pragma once

#include <memory>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class AudioClip;
}

namespace game {

class AmbiencePlayer;

class TrackAmbience : public platform::Component {
public:
    // Designer values.
    std::shared_ptr<const platform::AudioClip> clip;
    float volume = 1.0f;
    platform::Ref<AmbiencePlayer> player;

    void OnEnable() override;
    void OnDisable() override;

private:
    platform::Ref<AmbiencePlayer> playing;
};

} // namespace game
