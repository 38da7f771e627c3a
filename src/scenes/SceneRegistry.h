// Registers the game's scenes in build order: 0 the boot scene, 1 the menu scene, 2... the tracks
// of assets/tracks/tracks.json.
#pragma once

#include <optional>

#include "scenes/track/TrackList.h"

namespace platform {
class Engine;
}

namespace scenes {

constexpr int kBootSceneIndex = 0;
constexpr int kMenuSceneIndex = 1;

void RegisterGameScenes(platform::Engine& engine);

// The game's track list (assets/tracks/tracks.json); a damaged list is reported and gives none.
std::optional<TrackList> LoadGameTrackList();

} // namespace scenes
