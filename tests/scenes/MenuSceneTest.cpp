#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/persistence/HighScoreManager.h"
#include "game/ui/QuickStart.h"
#include "game/ui/TrackChooser.h"
#include "platform/app/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "scenes/HeadlessGame.h"
#include "scenes/SceneRegistry.h"

using namespace platform;

TEST(MenuScene, TheTrackButtonCyclesTracksAndARaceButtonStartsTheChosenOne) {
    PlayerPrefs::SetStore(nullptr);
    Engine engine;
    scenes::HeadlessGame::AddSystems(engine);
    scenes::HeadlessGame::Boot(engine);
    for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60.0);
    ASSERT_EQ(engine.Scenes().ActiveSceneIndex(), scenes::kMenuSceneIndex);
    auto* manager = game::GameManager::Instance.Get();
    ASSERT_GE(manager->GetRaceTracks().size(), 2u);

    auto* chooser = engine.GetWorld().FindObjectOfType<game::TrackChooser>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->caption->GetText(), "Track: Desert");
    chooser->gameObject()->GetComponent<Button>()->Press();
    EXPECT_EQ(chooser->caption->GetText(), "Track: Meadow");
    EXPECT_EQ(manager->highScoreManager->loadedMapName, "Meadow"); // its table is the one shown

    std::vector<game::QuickStart*> starts;
    engine.GetWorld().FindObjectsOfType(starts);
    game::QuickStart* two = nullptr;
    for (auto* s : starts)
        if (s->players == 2) two = s;
    ASSERT_NE(two, nullptr);
    two->gameObject()->GetComponent<Button>()->Press();
    for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60.0);
    EXPECT_EQ(engine.Scenes().ActiveSceneIndex(), scenes::kMenuSceneIndex + 2); // the second track
    EXPECT_TRUE(manager->isInGame);
    EXPECT_EQ(manager->curPlayerTrackers.size(), 2u);
    EXPECT_EQ(manager->currentMapName, "Meadow");
    PlayerPrefs::DeleteAll();
}
