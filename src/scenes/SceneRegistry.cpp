/*
 * Fills the engine's scene list in a fixed order, because a scene's index follows from when it is
 * registered: boot, menu, then one scene for each entry of the track list. The list is loaded a
 * single time, with its problems logged here. A refused list still leaves the boot and menu scenes
 * registered.
 */
#include "scenes/SceneRegistry.h"

#include <memory>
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
    if (!list) {
        platform::Log::Error("track list refused: " + error);
        return list;
    }
    for (const std::string& refusal : list->refused) platform::Log::Error("track refused: " + refusal);
    return list;
}

void RegisterGameScenes(platform::Engine& engine) {
    auto& scenes = engine.Scenes();
    scenes.Clear();
    // Read once: the boot scene's track selection and the track scenes come from the same list, and
    // each refusal is reported once.
    auto list = std::make_shared<const std::optional<TrackList>>(LoadGameTrackList());
    // The captured shared_ptr keeps the list alive after this function returns, so the pointer
    // given to the boot scene stays valid while the registration exists. It is null when the list
    // was refused.
    scenes.Register("Boot", [list](platform::World& world, int index) {
        return BootScene::Build(world, index, *list ? &**list : nullptr);
    });
    scenes.Register("Menu", &MenuScene::Build);
    if (!*list) return;
    const std::filesystem::path assets = platform::Paths::AssetsDir();
    for (const TrackList::Entry& entry : (*list)->entries) {
        scenes.Register("Track " + entry.name, [entry, assets](platform::World& world, int) {
            return TrackScene::Build(world, entry.trackFile, assets, entry.name, entry.cover.path);
        });
    }
}

} // namespace scenes
