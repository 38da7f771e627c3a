#include "scenes/BootScene.h"

#include "game/flow/DontDestroyOnLoadOnce.h"
#include "game/flow/DontDestroyOnLoadUnparentContainter.h"
#include "game/flow/LoadLevel.h"
#include "game/flow/SceneLoader.h"
#include "game/persistence/HighScoreManager.h"
#include "game/persistence/SaveManager.h"
#include "platform/scene/World.h"
#include "scenes/SceneRegistry.h"
#include "scenes/Tuning.h"

namespace scenes {

using platform::GameObject;
using platform::World;

bool BootScene::Build(World& world, int) {
    const Tuning& tuning = Tuning::Game();

    // The persistent container hands its persistence to each object below it and dissolves.
    GameObject* persistent = world.CreateGameObject("Persistent");
    persistent->AddComponent<game::DontDestroyOnLoadOnce>();

    GameObject* loaderObject = world.CreateGameObject("SceneLoader", persistent->transform());
    GameObject* loadingScreen = world.CreateGameObject("LoadingScreen", loaderObject->transform());
    loaderObject->AddComponent<game::SceneLoader>([&](game::SceneLoader& l) { l.loadingScreen = loadingScreen; });

    GameObject* highScores = world.CreateGameObject("HighScoreManager", persistent->transform());
    highScores->AddComponent<game::HighScoreManager>(
        [&](game::HighScoreManager& h) { h.highScoreLength = tuning.Int("highScore.length", 10); });

    GameObject* saves = world.CreateGameObject("SaveManager", persistent->transform());
    saves->AddComponent<game::SaveManager>();

    // Added last so every object above is in place when it dissolves the container.
    persistent->AddComponent<game::DontDestroyOnLoadUnparentContainter>(
        [&](game::DontDestroyOnLoadUnparentContainter& c) { c.thisTransform = persistent->transform(); });

    GameObject* start = world.CreateGameObject("Start");
    start->AddComponent<game::LoadLevel>([](game::LoadLevel& l) { l.loadLevel = kMenuSceneIndex; });
    return true;
}

} // namespace scenes
