// Solo play on the booted game, headless with a fixed delta: a computer opponent in a race, the
// ghost of the track's best run, and the demo race of the title page.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/camera/FollowRig.h"
#include "game/flow/GameManager.h"
#include "game/input/ComputerDriver.h"
#include "game/input/ComputerOpponents.h"
#include "game/persistence/GhostRun.h"
#include "game/persistence/GhostStore.h"
#include "game/persistence/HighScoreManager.h"
#include "game/race/GhostRecorder.h"
#include "game/race/RaceTracker.h"
#include "game/race/Tracker.h"
#include "game/ui/AttractMode.h"
#include "game/ui/HUD.h"
#include "game/ui/IngameMenu.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PlayerHUD.h"
#include "game/ui/WinScreen.h"
#include "game/vehicle/GhostCar.h"
#include "platform/app/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "scenes/ComputerDriverPrefab.h"
#include "scenes/HeadlessGame.h"
#include "scenes/RaceRunner.h"
#include "scenes/Tuning.h"

using namespace platform;

namespace {

constexpr const char* kTrack = "Desert"; // track 0

class SoloPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = PreferenceStore::OpenInMemory();
        PlayerPrefs::SetStore(store.get());
        scenes::HeadlessGame::AddSystems(engine);
        scenes::HeadlessGame::Boot(engine);
        Frames(3);
        manager = game::GameManager::Instance.Get();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        engine.Shutdown();
        PlayerPrefs::SetStore(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60.0);
    }
    void StartRace(const std::string& opponent, bool ghost) {
        scenes::RaceRequest request{0, 1, 1};
        request.opponent = opponent;
        request.ghost = ghost;
        std::string error;
        ASSERT_TRUE(scenes::RaceRunner::Start(request, &error)) << error;
        Frames(2);
        ASSERT_FALSE(manager->curPlayerTrackers.empty());
    }
    game::Tracker* Car(size_t i) { return manager->curPlayerTrackers[i].Get(); }
    float RaceTime() { return manager->raceTracker->raceTime; }
    void BackToMenus() {
        manager->DoLoadScene(-2);
        Frames(3);
    }

    Engine engine;
    std::unique_ptr<PreferenceStore> store;
    game::GameManager* manager = nullptr;
};

} // namespace

TEST_F(SoloPlayTest, AComputerOpponentIsRankedAndFinishesButWritesNoHighScore) {
    StartRace("expert", false);
    ASSERT_EQ(manager->curPlayerTrackers.size(), 2u);
    EXPECT_FALSE(manager->IsComputerPlayer(0));
    EXPECT_TRUE(manager->IsComputerPlayer(1));
    EXPECT_EQ(manager->ViewCount(), 1);
    // One person, one view: the opponent's camera draws nothing and its display stays off.
    game::HUD* hud = manager->hud.Get();
    EXPECT_FALSE(hud->playerHUDS[1]->thisPlayerHUDGameObject->ActiveSelf());
    EXPECT_TRUE(hud->playerHUDS[0]->thisPlayerHUDGameObject->ActiveSelf());
    int drawing = 0;
    for (auto& rig : manager->curCamerRigs)
        if (auto* cam = rig->gameObject()->GetComponentInChildren<Camera>(true);
            cam && cam->IsActiveAndEnabled())
            ++drawing;
    EXPECT_EQ(drawing, 1);
    EXPECT_EQ(manager->computerOpponents->DriverCount(), 1);

    // The person does nothing; the expert drives the lap.
    for (int i = 0; i < 60 * 90 && !Car(1)->HasFinishedRace(); ++i) Frames(1);
    ASSERT_TRUE(Car(1)->HasFinishedRace()) << "the opponent did not finish within 90 s";
    Frames(8); // a ranking pass
    // First home, and the person's display ranks the person behind it.
    const nlohmann::json result = nlohmann::json::parse(scenes::RaceRunner::ResultJson());
    EXPECT_EQ(result["results"][1]["position"], 1) << result.dump();
    EXPECT_EQ(result["results"][1]["finished"], true);
    EXPECT_EQ(Car(0)->rank, 1);
    EXPECT_NE(hud->playerHUDS[0]->rankText->GetText().find("2nd"), std::string::npos)
        << hud->playerHUDS[0]->rankText->GetText();
    // The win screen has its line, marked; the table and the store have nothing of it.
    const auto& lines = manager->inGameMenu->winScreen->entryTexts;
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0]->GetText().find("Blue (computer)"), std::string::npos) << lines[0]->GetText();
    EXPECT_FALSE(PlayerPrefs::HasKey(game::HighScoreManager::TimeKey(kTrack, 0)));
    EXPECT_FALSE(PlayerPrefs::HasKey("LastPlayerName"));
    EXPECT_FALSE(game::GhostStore::Has(kTrack));
    EXPECT_EQ(result["results"][1]["computer"], true);
    EXPECT_EQ(result["results"][1]["level"], "expert");
    EXPECT_EQ(result["results"][0]["computer"], false);

    // Back to the menus the driver goes with its race.
    BackToMenus();
    EXPECT_EQ(manager->computerOpponents->DriverCount(), 0);
}

TEST_F(SoloPlayTest, TheGhostReplaysTheRecordedPosesAndTouchesNothing) {
    // A person's run (an expert driver on the person's own axes), recorded frame by frame.
    World& world = engine.GetWorld();
    GameObject* driver =
        scenes::ComputerDriverPrefab::Build(world, 0, "expert", 3, scenes::Tuning::Game())->gameObject();
    StartRace("", false);
    auto* recorder = Car(0)->gameObject()->GetComponent<game::GhostRecorder>();
    ASSERT_TRUE(recorder && recorder->IsRecording());
    std::map<float, game::GhostRun::Pose> seen; // by race time
    for (int i = 0; i < 60 * 90 && !Car(0)->HasFinishedRace(); ++i) {
        Frames(1);
        seen[RaceTime()] = recorder->CurrentPose();
    }
    ASSERT_TRUE(Car(0)->HasFinishedRace());
    world.DestroyImmediate(driver);
    ASSERT_TRUE(game::GhostStore::Has(kTrack));
    game::GhostRun stored;
    ASSERT_EQ(game::GhostStore::Load(kTrack, stored), game::GhostStore::LoadResult::Loaded);
    EXPECT_NEAR(stored.raceTime, PlayerPrefs::GetFloat(game::HighScoreManager::TimeKey(kTrack, 0)), 1e-6f);
    BackToMenus();

    // The same track with the ghost on and nobody driving: the ghost drives the run.
    StartRace("", true);
    game::GhostCar* ghost = manager->ghostCars[0].Get();
    ASSERT_TRUE(ghost->IsShowing());
    EXPECT_EQ(ghost->gameObject()->layer, 20); // the first player's view only
    for (Transform* t : [&] {
             std::vector<Transform*> parts;
             ghost->transform()->CollectHierarchy(parts);
             return parts;
         }()) {
        EXPECT_EQ(t->gameObject()->GetComponent<Collider2D>(), nullptr);
        EXPECT_EQ(t->gameObject()->GetComponent<Rigidbody2D>(), nullptr);
    }
    int compared = 0, overlapping = 0;
    bool steered = false;
    for (int i = 0; i < 60 * 12; ++i) {
        Frames(1);
        auto it = seen.find(RaceTime());
        if (it == seen.end()) continue;
        const game::GhostRun::Pose& then = it->second;
        const Vector2 now = ghost->transform()->Position().XY();
        // Between samples the ghost runs straight: a few centimetres off the curve at most.
        EXPECT_LT((now - then.position).Magnitude(), 0.05f) << "at " << RaceTime() << " s";
        const float turn = std::remainder(
            ghost->transform()->Rotation().ZAngle() * Quaternion::kDegToRad - then.angle, 6.2831853f);
        EXPECT_LT(std::fabs(turn), 0.05f) << "at " << RaceTime() << " s";
        ++compared;
        // The person's car starts on the ghost's grid place and drives through it unslowed: the
        // same path as the recorded car's until that one threw its hook.
        steered = steered || then.ropeOut;
        const Vector2 car = Car(0)->transform()->Position().XY();
        if (!steered && (car - now).Magnitude() < 0.5f) {
            ++overlapping;
            EXPECT_LT((car - then.position).Magnitude(), 0.01f) << "at " << RaceTime() << " s";
        }
    }
    EXPECT_GT(compared, 600);
    EXPECT_GT(overlapping, 30);
    BackToMenus();
    EXPECT_FALSE(ghost->IsShowing());
}

TEST_F(SoloPlayTest, OnlyAFasterFirstPlaceReplacesTheStoredGhost) {
    StartRace("", false);
    auto* recorder = Car(0)->gameObject()->GetComponent<game::GhostRecorder>();
    game::RaceTracker* tracker = manager->raceTracker.Get();
    // A run finishing at `time` (the clock jumps; the recorder fills the samples up to it).
    auto finish = [&](float time) {
        tracker->raceTime = 0.0f;
        recorder->Begin("Red");
        Frames(1);
        tracker->raceTime = time;
        Frames(1);
        manager->InvokePlayerFinished(0, 0, tracker->raceTime);
        game::GhostRun stored;
        return game::GhostStore::Load(kTrack, stored) == game::GhostStore::LoadResult::Loaded
                   ? stored.raceTime
                   : 0.0f;
    };
    const float first = finish(50.0f);
    EXPECT_GT(first, 49.9f);
    EXPECT_EQ(finish(60.0f), first);   // slower: second place, the ghost stays
    const float third = finish(40.0f); // faster: the new first place
    EXPECT_LT(third, 40.1f);
    EXPECT_GT(third, 39.9f);
}

TEST_F(SoloPlayTest, ADamagedStoredGhostIsDiscardedAndTheTableIsUntouched) {
    PlayerPrefs::SetFloat(game::HighScoreManager::TimeKey(kTrack, 0), 42.5f);
    PlayerPrefs::SetString(game::HighScoreManager::NameKey(kTrack, 0), "Green");
    PlayerPrefs::SetString(game::GhostStore::Key(kTrack), "VFJHSAEAFAAC////damaged");
    StartRace("", true);
    EXPECT_FALSE(manager->ghostCars[0]->IsShowing());
    EXPECT_FALSE(game::GhostStore::Has(kTrack));
    EXPECT_EQ(PlayerPrefs::GetFloat(game::HighScoreManager::TimeKey(kTrack, 0)), 42.5f);
    EXPECT_EQ(PlayerPrefs::GetString(game::HighScoreManager::NameKey(kTrack, 0)), "Green");
    Frames(120); // and the race goes on
    EXPECT_GT(RaceTime(), 1.9f);
}

TEST_F(SoloPlayTest, AttractModeStartsAfterTheIdleTimeAndLeavesTheStoreUnchanged) {
    auto* attract = engine.GetWorld().FindObjectOfType<game::AttractMode>(true);
    ASSERT_NE(attract, nullptr);
    ASSERT_EQ(manager->mainMenu->CurrentMenu(), 0);
    const std::vector<game::PlayerContainer> chosen = manager->players;
    const int laps = manager->lapCount;
    const size_t writes = store->WriteCount();
    const int idleFrames = static_cast<int>(std::ceil(attract->idleTime * 60.0f));

    // A key pressed on the way resets the idle time.
    Frames(idleFrames / 2);
    Input::State().FeedKey(SDL_SCANCODE_LSHIFT, true);
    Frames(1);
    Input::State().FeedKey(SDL_SCANCODE_LSHIFT, false);
    Frames(idleFrames / 2 + 10);
    EXPECT_FALSE(attract->IsRunning());

    Frames(idleFrames / 2 + 10);
    ASSERT_TRUE(attract->IsRunning());
    Frames(5);
    ASSERT_EQ(manager->curPlayerTrackers.size(), 2u);
    EXPECT_TRUE(manager->IsComputerPlayer(0));
    EXPECT_TRUE(manager->IsComputerPlayer(1));
    EXPECT_TRUE(attract->banner->ActiveInHierarchy());
    Frames(60 * 5);
    EXPECT_GT(RaceTime(), 4.0f);

    Input::State().FeedKey(SDL_SCANCODE_SPACE, true);
    Frames(1);
    Input::State().FeedKey(SDL_SCANCODE_SPACE, false);
    Frames(5);
    EXPECT_FALSE(attract->IsRunning());
    EXPECT_EQ(manager->currentSceneIndex, manager->mainMenuSceneIndex);
    EXPECT_EQ(manager->mainMenu->CurrentMenu(), 0);
    EXPECT_FALSE(attract->banner->ActiveInHierarchy());
    EXPECT_EQ(manager->computerOpponents->DriverCount(), 0);
    EXPECT_EQ(store->WriteCount(), writes);
    EXPECT_EQ(manager->players.size(), chosen.size());
    EXPECT_EQ(manager->lapCount, laps);
}
