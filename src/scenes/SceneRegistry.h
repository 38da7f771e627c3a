// Registers the game's scenes in build order: 0 the boot scene, 1 the menu scene, 2... the tracks
// of assets/tracks/tracks.json.
#pragma once

namespace platform {
class Engine;
}

namespace scenes {

constexpr int kBootSceneIndex = 0;
constexpr int kMenuSceneIndex = 1;

void RegisterGameScenes(platform::Engine& engine);

} // namespace scenes
