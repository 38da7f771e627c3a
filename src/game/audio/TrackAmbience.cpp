#include "game/audio/TrackAmbience.h"

#include "game/audio/AmbiencePlayer.h"
#include "platform/scene/World.h"

namespace game {

void TrackAmbience::OnEnable() {
    AmbiencePlayer* target =
        player.RawUnchecked() ? player.Get() : world()->FindObjectOfType<AmbiencePlayer>(true);
    if (!target) return;
    target->Play(clip, volume);
    playing = target;
}

void TrackAmbience::OnDisable() {
    // A scene load unloads the old scene before it builds the new one, so no other track has taken
    // the player over yet.
    AmbiencePlayer* target = playing.Get();
    playing = nullptr;
    if (target) target->PlayOwn();
}

} // namespace game
