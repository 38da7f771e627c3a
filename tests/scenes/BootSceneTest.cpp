/*
 * Boots the registered scenes in a real engine and checks the state once the boot scene has handed
 * over to the menu. The objects meant to outlive that change must sit in the persistent scene,
 * while the boot scene's own helpers must be gone.
 */
#include <gtest/gtest.h>

#include "game/flow/LoadLevel.h"
#include "game/flow/SceneLoader.h"
#include "game/persistence/HighScoreManager.h"
#include "game/persistence/SaveManager.h"
#include "platform/app/Engine.h"
#include "scenes/SceneRegistry.h"

using namespace platform;

TEST(BootScene, BootsIntoTheMenuSceneWithItsPersistentObjects) {
    Engine engine;
    scenes::RegisterGameScenes(engine);
    engine.Scenes().LoadScene(scenes::kBootSceneIndex);
    // Three steps of 1/60 s, about 0.05 s in all, are the whole budget for reaching the menu and
    // hiding the loading screen.
    for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60.0);

    EXPECT_EQ(engine.Scenes().ActiveSceneIndex(), scenes::kMenuSceneIndex);
    auto* loader = engine.GetWorld().FindObjectOfType<game::SceneLoader>();
    // Fatal, because the following checks dereference the pointer.
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->currentSceneIndex, scenes::kMenuSceneIndex);
    EXPECT_EQ(loader->gameObject()->SceneIndex(), GameObject::kPersistentScene);
    ASSERT_TRUE(loader->loadingScreen);
    EXPECT_FALSE(loader->loadingScreen->ActiveSelf()); // hidden once the menu reported itself
    auto* scores = engine.GetWorld().FindObjectOfType<game::HighScoreManager>();
    ASSERT_NE(scores, nullptr);
    EXPECT_EQ(scores->gameObject()->SceneIndex(), GameObject::kPersistentScene);
    EXPECT_NE(engine.GetWorld().FindObjectOfType<game::SaveManager>(), nullptr);
    // The container that carried them dissolved, and the boot scene's start went with its scene.
    for (const auto& o : engine.GetWorld().Objects()) {
        // Destroyed objects can still be in the list, so they don't count as survivors.
        if (o->IsDestroyed()) continue;
        EXPECT_NE(o->name, "Persistent");
    }
    EXPECT_EQ(engine.GetWorld().FindObjectOfType<game::LoadLevel>(true), nullptr);
}
