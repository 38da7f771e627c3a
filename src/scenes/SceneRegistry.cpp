#include "scenes/SceneRegistry.h"

#include "platform/app/Engine.h"
#include "scenes/BootScene.h"
#include "scenes/MenuScene.h"

namespace scenes {

void RegisterGameScenes(platform::Engine& engine) {
    auto& scenes = engine.Scenes();
    scenes.Clear();
    scenes.Register("Boot", &BootScene::Build);
    scenes.Register("Menu", &MenuScene::Build);
}

} // namespace scenes
