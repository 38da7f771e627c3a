#include "scenes/SceneRegistry.h"

#include <string>

#include "platform/app/Engine.h"
#include "platform/app/Paths.h"
#include "platform/core/Log.h"
#include "scenes/BootScene.h"
#include "scenes/MenuScene.h"
#include "scenes/TrackScene.h"

namespace scenes {

std::optional<TrackList> LoadGameTrackList() {
    const auto& assets = platform::Paths::AssetsDir();
    std::string error;
    std::optional<TrackList> list = TrackList::Load(assets / "tracks" / "tracks.json", assets, &error);
    if (!list) platform::Log::Error("track list refused: " + error);
    return list;
}

void RegisterGameScenes(platform::Engine& engine) {
    auto& scenes = engine.Scenes();
    scenes.Clear();
    scenes.Register("Boot", &BootScene::Build);
    scenes.Register("Menu", &MenuScene::Build);
    std::optional<TrackList> list = LoadGameTrackList();
    if (!list) return;
    const std::filesystem::path assets = platform::Paths::AssetsDir();
    for (const TrackList::Entry& entry : list->entries) {
        scenes.Register("Track " + entry.name, [entry, assets](platform::World& world, int) {
            return TrackScene::Build(world, entry.trackFile, assets, entry.name, entry.cover.path);
        });
    }
}

} // namespace scenes
