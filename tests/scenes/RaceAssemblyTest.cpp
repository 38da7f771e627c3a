// The whole game headless: the real boot scene, a race built on a track scene, played, finished,
// restarted, left for the menus. Fixed delta, no window.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "game/camera/AudioListenerRig.h"
#include "game/camera/CenterRig.h"
#include "game/camera/FollowRig.h"
#include "game/camera/SplitCamera.h"
#include "game/flow/GameManager.h"
#include "game/hook/ThrowHook.h"
#include "game/input/SliderDelegate.h"
#include "game/input/SliderScaller.h"
#include "game/input/UIInput.h"
#include "game/persistence/HighScoreManager.h"
#include "game/race/LevelSetup.h"
#include "game/race/RaceTracker.h"
#include "game/race/Tracker.h"
#include "game/ui/HUD.h"
#include "game/ui/IngameMenu.h"
#include "game/ui/PauseOnInterruption.h"
#include "game/ui/WinScreen.h"
#include "game/vehicle/CarEngine.h"
#include "game/vehicle/FrictionDetection.h"
#include "game/vehicle/RespawnTimer.h"
#include "platform/app/Engine.h"
#include "platform/core/EventBase.h"
#include "platform/core/Log.h"
#include "platform/core/Wiring.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/HeadlessGame.h"
#include "scenes/RaceRunner.h"
#include "scenes/TrackScene.h"
#include "scenes/track/TrackFile.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

const fs::path kSource = TR_TEST_SOURCE_DIR;

struct InGameLog : Object {
    int falses = 0, trues = 0;
    void On(bool inGame) { (inGame ? trues : falses)++; }
};

class RaceAssemblyTest : public ::testing::Test {
protected:
    // With a script, nothing runs before the race starts: the script counts frames from the first.
    void Boot(std::unique_ptr<InputSource> script = nullptr) {
        const bool scripted = script != nullptr;
        PlayerPrefs::SetStore(nullptr);
        PlayerPrefs::DeleteAll();
        std::vector<std::unique_ptr<InputSource>> sources;
        if (script) sources.push_back(std::move(script));
        scenes::HeadlessGame::AddSystems(engine, std::move(sources));
        scenes::HeadlessGame::Boot(engine);
        // Extra scenes after the game's tracks: the fixture square, the same with one starting
        // position, and a scene without any track description.
        const fs::path fixtureAssets = kSource / "tests/fixtures/assets";
        std::string error;
        fixture =
            *scenes::TrackFile::Load(kSource / "tests/fixtures/tracks/square.json", fixtureAssets, &error);
        fixtureIndex = engine.Scenes().Register("Fixture", [this](World& w, int) {
            return scenes::TrackScene::Build(w, fixture, "Fixture Square", "") != nullptr;
        });
        oneStartIndex = engine.Scenes().Register("One start", [this](World& w, int) {
            scenes::TrackData one = fixture;
            one.startingPositions.resize(1);
            return scenes::TrackScene::Build(w, one, "One Start", "") != nullptr;
        });
        surroundedIndex = engine.Scenes().Register("Surrounded", [this](World& w, int) {
            scenes::TrackData surrounded = fixture;
            surrounded.background = kSurroundings;
            return scenes::TrackScene::Build(w, surrounded, "Surrounded", "") != nullptr;
        });
        emptyIndex = engine.Scenes().Register("Empty", [](World& w, int) {
            w.CreateGameObject("nothing");
            return true;
        });
        // A track whose file was refused when its race started (damaged since the list was read).
        refusedIndex = engine.Scenes().Register("Refused", [](World&, int) { return false; });
        if (!scripted) Frames(3);
        manager = game::GameManager::Instance.Get();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override { PlayerPrefs::DeleteAll(); }

    void StartRace(int sceneIndex, int players, int laps) {
        manager->SetPlayerNumber(players);
        std::vector<Color> colors{{1, 0, 0, 1}, {0, 0, 1, 1}};
        std::vector<std::string> names{"Red", "Blue"};
        std::vector<int> corners{0, 1}, ids{0, 1};
        colors.resize(static_cast<size_t>(players));
        names.resize(static_cast<size_t>(players));
        manager->SetPlayerColors(colors, names, corners, ids);
        manager->SetCurrentMapName("Fixture Square");
        manager->SetLapCount(laps);
        manager->LoadScene(sceneIndex - manager->mainMenuSceneIndex - 1);
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60.0);
    }
    game::FollowRig* Rig(size_t i) {
        return i < manager->curCamerRigs.size() ? manager->curCamerRigs[i].Get() : nullptr;
    }
    Camera* CameraOf(game::FollowRig* rig) { return rig->gameObject()->GetComponentInChildren<Camera>(true); }

    Engine engine;
    game::GameManager* manager = nullptr;
    scenes::TrackData fixture;
    int fixtureIndex = -1, oneStartIndex = -1, surroundedIndex = -1, emptyIndex = -1, refusedIndex = -1;
    static constexpr Color kSurroundings{0.8f, 0.7f, 0.45f, 1.0f};
};

TEST_F(RaceAssemblyTest, OnePlayerGetsTheWholeScreenAndTheListenerOnItsRig) {
    Boot();
    StartRace(fixtureIndex, 1, 1);
    ASSERT_TRUE(manager->isInGame);
    EXPECT_FALSE(manager->isSplitScreen);
    ASSERT_EQ(manager->curCamerRigs.size(), 1u);
    EXPECT_EQ(CameraOf(Rig(0))->rect, (ViewportRect{0, 0, 1, 1}));
    auto* listener = manager->audioListenerRig.Get();
    EXPECT_EQ(listener->transform()->Parent(), Rig(0)->transform());
    EXPECT_FALSE(listener->GetComponent<game::FollowRig>()->IsEnabled());
    for (const auto& image : manager->hud->splitScreenImages) EXPECT_FALSE(image->IsActiveAndEnabled());
    EXPECT_EQ(manager->curPlayerTrackers.size(), 1u);
    EXPECT_TRUE(manager->curPlayerTrackers[0]->gameObject()->ActiveSelf());
    EXPECT_FALSE(manager->allPlayerTrackers[1]->gameObject()->ActiveSelf())
        << manager->allPlayerTrackers[1]->gameObject()->name;
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(RaceAssemblyTest, TwoPlayersSplitTheScreenPlayerZeroOnTheRight) {
    Boot();
    StartRace(fixtureIndex, 2, 1);
    EXPECT_TRUE(manager->isSplitScreen);
    ASSERT_EQ(manager->curCamerRigs.size(), 2u);
    EXPECT_EQ(CameraOf(Rig(0))->rect, (ViewportRect{0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(CameraOf(Rig(1))->rect, (ViewportRect{0, 0, 0.5f, 1}));
    EXPECT_NE(CameraOf(Rig(0))->cullingMask, CameraOf(Rig(1))->cullingMask);
    auto* follow = manager->audioListenerRig->GetComponent<game::FollowRig>();
    EXPECT_TRUE(follow->IsEnabled());
    EXPECT_EQ(follow->TargetPlayer(), manager->playerCenterRig->transform());
    EXPECT_TRUE(manager->playerCenterRig->gameObject()->ActiveSelf());
    bool anyImageShown = false;
    for (const auto& image : manager->hud->splitScreenImages) anyImageShown |= image->IsActiveAndEnabled();
    EXPECT_TRUE(anyImageShown);
    EXPECT_EQ(Rig(0)->TargetPlayer(), manager->curPlayerTrackers[0]->transform());
    EXPECT_EQ(Rig(1)->TargetPlayer(), manager->curPlayerTrackers[1]->transform());
}

TEST_F(RaceAssemblyTest, PauseTwicePublishesFalseOnceAndBackToTheMenusTearsDown) {
    Boot();
    StartRace(fixtureIndex, 2, 1);
    InGameLog log;
    manager->OnChangedToIngame.Add(&log, &InGameLog::On);
    manager->inGameMenu->Pause(true);
    manager->inGameMenu->Pause(true);
    EXPECT_EQ(log.falses, 1);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    manager->inGameMenu->Pause(false);
    EXPECT_EQ(log.trues, 1);
    manager->OnChangedToIngame.Remove(&log, &InGameLog::On);

    Ref<GameObject> trackRoot(manager->levelSetup->gameObject());
    manager->inGameMenu->GoToMainMenu();
    Frames(3);
    EXPECT_EQ(engine.Scenes().ActiveSceneIndex(), manager->mainMenuSceneIndex);
    EXPECT_FALSE(trackRoot);
    EXPECT_FALSE(manager->allPlayerTrackers[0]->gameObject()->ActiveSelf());
    EXPECT_EQ(manager->curCamerRigs.size(), 1u); // the copied rig is gone
    EXPECT_EQ(CameraOf(Rig(0))->rect, (ViewportRect{0, 0, 1, 1}));
    EXPECT_EQ(Rig(0)->transform()->Parent(), manager->transform());
}

// Every view of a race is the one the split-screen layout gives its player, and a view left alone
// after a race is the whole screen again.
TEST_F(RaceAssemblyTest, EachRigShowsTheViewTheLayoutGivesItsPlayer) {
    Boot();
    for (int players : {2, 1}) {
        StartRace(fixtureIndex, players, 1);
        ASSERT_EQ(manager->curCamerRigs.size(), static_cast<size_t>(players));
        for (int i = 0; i < players; ++i)
            EXPECT_EQ(CameraOf(Rig(static_cast<size_t>(i)))->rect, game::SplitCamera::ViewRect(i, players))
                << i << " of " << players;
        manager->inGameMenu->GoToMainMenu();
        Frames(3);
        EXPECT_EQ(CameraOf(Rig(0))->rect, game::SplitCamera::ViewRect(0, 1));
    }
}

// The first rig, the listener and the centre rig are the game's: while they follow the cars they
// still survive scene loads, so even a track loaded again without a teardown leaves them alive.
TEST_F(RaceAssemblyTest, TheGamesRigsSurviveATrackLoadedAgainWithoutTeardown) {
    Boot();
    StartRace(fixtureIndex, 2, 1);
    Ref<GameObject> rig0(Rig(0)->gameObject());
    Ref<GameObject> listener(manager->audioListenerRig->gameObject());
    Ref<GameObject> centre(manager->playerCenterRig->gameObject());
    for (GameObject* go : {rig0.Get(), listener.Get(), centre.Get()}) {
        EXPECT_EQ(go->transform()->Parent(), nullptr) << go->name; // free to follow
        EXPECT_EQ(go->SceneIndex(), GameObject::kPersistentScene) << go->name;
    }
    manager->sceneLoader->LoadScene(fixtureIndex);
    Frames(3);
    EXPECT_TRUE(rig0);
    EXPECT_TRUE(listener);
    EXPECT_TRUE(centre);
    ASSERT_TRUE(manager->isInGame);
    manager->inGameMenu->GoToMainMenu();
    Frames(3);
    EXPECT_EQ(Rig(0)->transform()->Parent(), manager->transform());
    EXPECT_EQ(listener->transform()->Parent(), Rig(0)->transform());
}

// A missing designer reference that a race needs is reported, once, naming its owner and field.
// (The dev build stops on it; here the stop is off to read the report.)
TEST_F(RaceAssemblyTest, AMissingReferenceOfTheRaceIsReportedOnce) {
    Boot();
    manager->hud->UIColor[1] = nullptr;
    const bool fatal = Wiring::Fatal();
    Wiring::SetFatal(false);
    Wiring::ForgetReports();
    Log::StartCapture();
    StartRace(fixtureIndex, 2, 1);
    manager->inGameMenu->GoToMainMenu();
    Frames(3);
    StartRace(fixtureIndex, 2, 1);
    const std::string log = Log::StopCapture();
    Wiring::SetFatal(fatal);
    const std::string what = "HUD: UIColor is not set";
    const size_t first = log.find(what);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(what, first + 1), std::string::npos) << log;
    EXPECT_TRUE(manager->isInGame); // the rest of the race is built
    EXPECT_EQ(manager->curPlayerTrackers.size(), 2u);
}

// The second player's rig is copied while the race is built, after the track scene has loaded: it
// clears to the track's surroundings all the same. Outside the race the cameras keep their own colour.
TEST_F(RaceAssemblyTest, EveryRaceCameraClearsToTheTracksSurroundingsAndOnlyDuringThatRace) {
    Boot();
    const Color own = CameraOf(Rig(0))->backgroundColor;
    ASSERT_FALSE(own == kSurroundings);
    StartRace(surroundedIndex, 2, 1);
    ASSERT_EQ(manager->curCamerRigs.size(), 2u);
    EXPECT_EQ(CameraOf(Rig(0))->backgroundColor, kSurroundings);
    EXPECT_EQ(CameraOf(Rig(1))->backgroundColor, kSurroundings);
    // Paused and resumed: still the one colour, and nothing is painted twice over.
    manager->inGameMenu->Pause(true);
    manager->inGameMenu->Pause(false);
    EXPECT_EQ(CameraOf(Rig(1))->backgroundColor, kSurroundings);

    manager->inGameMenu->GoToMainMenu();
    Frames(3);
    EXPECT_EQ(CameraOf(Rig(0))->backgroundColor, own);
    // A track without surroundings leaves every camera as it is.
    StartRace(fixtureIndex, 2, 1);
    EXPECT_EQ(CameraOf(Rig(0))->backgroundColor, own);
    EXPECT_EQ(CameraOf(Rig(1))->backgroundColor, own);
}

TEST_F(RaceAssemblyTest, UnpluggingAPadOrLosingFocusPausesTheRaceAndKeepsIt) {
    Boot();
    StartRace(fixtureIndex, 2, 1);
    auto* pauser = engine.GetWorld().CreateGameObject("pauser")->AddComponent<game::PauseOnInterruption>();
    const int scene = engine.Scenes().ActiveSceneIndex();
    pauser->OnPadDisconnected(1);
    EXPECT_TRUE(manager->inGameMenu->isPaused);
    EXPECT_FALSE(manager->isInGame);
    EXPECT_TRUE(manager->inGameMenu->IsMenuShown(0));
    Frames(3);
    EXPECT_EQ(engine.Scenes().ActiveSceneIndex(), scene);
    EXPECT_TRUE(manager->curPlayerTrackers[1]->gameObject()->ActiveSelf());
    manager->inGameMenu->Pause(false);
    pauser->OnFocusChanged(true); // getting focus back does not pause
    EXPECT_TRUE(manager->isInGame);
    pauser->OnFocusChanged(false);
    EXPECT_FALSE(manager->isInGame);
}

// Whatever a race subscribes, its teardown takes back: the live handlers of every event of the
// program are as many after each race as before it, and every race makes as many as the one before.
// (The first race wakes the touch controls, which wire themselves to the input router for good.)
TEST_F(RaceAssemblyTest, TwoRacesInARowLeaveNoHandlerOfTheFirst) {
    Boot();
    StartRace(fixtureIndex, 2, 1);
    manager->inGameMenu->GoToMainMenu();
    Frames(3);
    const size_t idle = EventBase::LiveHandlers();
    StartRace(fixtureIndex, 2, 1);
    const size_t during = EventBase::LiveHandlers();
    EXPECT_GT(during, idle);
    EXPECT_GT(manager->RaceLinkCount(), 0u);
    manager->inGameMenu->GoToMainMenu();
    Frames(3);
    EXPECT_EQ(EventBase::LiveHandlers(), idle);
    EXPECT_EQ(manager->RaceLinkCount(), 0u);
    StartRace(fixtureIndex, 2, 1);
    EXPECT_EQ(EventBase::LiveHandlers(), during); // every handler once again, none twice
    manager->inGameMenu->GoToMainMenu();
    Frames(3);
    EXPECT_EQ(EventBase::LiveHandlers(), idle);
}

// A car that blew up just before the players left is whole when the teardown is done: the
// teardown's own death and respawn run through every part of the car while it is still wired, so
// no respawn is left pending, the car is shown with its collider on and the explosion is gone.
TEST_F(RaceAssemblyTest, ACarThatDiedBeforeTheTeardownLeavesItWhole) {
    Boot();
    StartRace(fixtureIndex, 2, 1);
    Frames(30);
    game::Tracker* car = manager->curPlayerTrackers[1].Get();
    auto* engine = car->GetComponent<game::CarEngine>();
    auto* respawn = car->GetComponent<game::RespawnTimer>();
    engine->hasExploded = true;
    engine->ResetCar();
    ASSERT_TRUE(respawn->isRespawning);
    ASSERT_FALSE(respawn->polygonCollider2D->IsEnabled());
    int respawns = 0;
    struct Count : Object {
        int* n = nullptr;
        void On() { ++*n; }
    } counter;
    counter.n = &respawns;
    Connection heard = engine->OnRespawn.Connect(&counter, &Count::On);

    manager->inGameMenu->GoToMainMenu();
    Frames(3);
    EXPECT_EQ(respawns, 2); // the engine's respawn and the respawn timer's
    EXPECT_FALSE(respawn->isRespawning);
    EXPECT_TRUE(respawn->hasFadedExplosion);
    EXPECT_TRUE(respawn->polygonCollider2D->IsEnabled());
    for (const auto& sprite : respawn->disableSpritesOnDeath) EXPECT_TRUE(sprite->IsEnabled());
    EXPECT_FALSE(engine->hasExploded);
    EXPECT_EQ(engine->heat, 0.0f);
    heard.Disconnect();

    // The next race starts from there: nothing of the death carries over.
    StartRace(fixtureIndex, 2, 1);
    EXPECT_FALSE(respawn->isRespawning);
    EXPECT_TRUE(respawn->polygonCollider2D->IsEnabled());
}

// In the real wiring the reload gauge shown on the aim slider never comes back as an aim: after a
// throw it falls by the same step every frame until the hook is ready, and the aim stays where the
// player left it until the hook is ready again.
TEST_F(RaceAssemblyTest, TheReloadGaugeFallsLinearlyOnTheRealSlider) {
    Boot();
    StartRace(fixtureIndex, 1, 1);
    Frames(30);
    game::SliderDelegate* control = manager->uiInput->sliderDelegates[0].Get();
    Slider* slider = control->throwHookSlider.Get();
    auto* thrower = manager->curPlayerTrackers[0]->GetComponent<game::ThrowHook>();
    ASSERT_TRUE(thrower->isReloaded);
    const float aim = slider->MaxValue() * 0.8f;
    slider->SetValue(aim); // as a finger moves it: the change reaches the hook as an aim
    ASSERT_FLOAT_EQ(thrower->aimValue, aim);
    control->OnSliderRelease();
    ASSERT_FALSE(thrower->isReloaded);

    std::vector<float> shown;
    for (int frame = 0; frame < 600 && !thrower->isReloaded; ++frame) {
        Frames(1);
        if (thrower->isReloaded) break;
        shown.push_back(slider->Value());
        EXPECT_FLOAT_EQ(thrower->aimValue, aim) << frame;
    }
    ASSERT_TRUE(thrower->isReloaded);
    ASSERT_GE(shown.size(), 4u);
    const float step = shown[1] - shown[2];
    EXPECT_GT(step, 0.0f);
    for (size_t i = 2; i < shown.size(); ++i) EXPECT_NEAR(shown[i - 1] - shown[i], step, 1e-4f) << i;
}

TEST_F(RaceAssemblyTest, OneStartingPositionLowersThePlayerCountAndNoTrackStopsPlay) {
    Boot();
    StartRace(oneStartIndex, 2, 1);
    EXPECT_EQ(manager->playerNumber, 1);
    EXPECT_EQ(manager->curPlayerTrackers.size(), 1u);
    EXPECT_EQ(manager->raceTracker->playerNumber, 1);
    manager->inGameMenu->GoToMainMenu();
    Frames(3);
    manager->LoadScene(emptyIndex - manager->mainMenuSceneIndex - 1);
    Frames(3);
    EXPECT_FALSE(manager->isInGame);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
}

// Each car keeps a lap time per lap: a lap count from the tuning file or a caller is held to its bound
// (2e9 laps asked for 8 GB of lap times).
TEST_F(RaceAssemblyTest, TheLapCountIsHeldToItsBound) {
    Boot();
    manager->SetLapCount(2000000000);
    EXPECT_EQ(manager->lapCount, game::GameManager::MaxLapCount);
    manager->SetLapCount(-5);
    EXPECT_EQ(manager->lapCount, 1);
}

// A refused track is no race: the game goes back to the menus and a command-line race can tell.
TEST_F(RaceAssemblyTest, ATrackThatCannotBeBuiltGoesBackToTheMenus) {
    Boot();
    StartRace(refusedIndex, 1, 1);
    Frames(3);
    EXPECT_TRUE(manager->raceSceneFailed);
    EXPECT_TRUE(scenes::RaceRunner::Refused());
    EXPECT_FALSE(manager->isInGame);
    EXPECT_EQ(engine.Scenes().ActiveSceneIndex(), manager->mainMenuSceneIndex);
    StartRace(fixtureIndex, 1, 1);
    EXPECT_FALSE(scenes::RaceRunner::Refused());
    EXPECT_TRUE(manager->isInGame);
}

TEST_F(RaceAssemblyTest, AScriptedRaceFinishesShowsTheWinnersAndRestartsTheSameTrack) {
    Boot(ScriptedInput::Load(kSource / "assets/scripts/demo-race.json"));
    std::string error;
    ASSERT_TRUE(scenes::RaceRunner::Start({0, 2, 2}, &error)) << error;
    for (int i = 0; i < 12000 && !scenes::RaceRunner::Finished(); ++i) Frames(1);
    ASSERT_TRUE(scenes::RaceRunner::Finished()) << scenes::RaceRunner::ResultJson();
    Frames(2);
    auto* tracker = manager->raceTracker.Get();
    EXPECT_FALSE(manager->isInGame);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    const float frozen = tracker->raceTime;
    Frames(30);
    EXPECT_EQ(tracker->raceTime, frozen); // the clock stands still

    auto* menu = manager->inGameMenu.Get();
    EXPECT_TRUE(menu->hasFinishedRace);
    EXPECT_EQ(menu->resumeText->GetText(), "Restart");
    auto* win = menu->winScreen.Get();
    ASSERT_GE(win->entryTexts.size(), 2u);
    // The finishing order, as the race reports it: the winner's line comes first, in its colour.
    const nlohmann::json result = nlohmann::json::parse(scenes::RaceRunner::ResultJson());
    int winner = -1;
    for (const auto& r : result["results"])
        if (r["position"] == 1) winner = r["player"];
    ASSERT_TRUE(winner == 0 || winner == 1) << result.dump();
    const std::string winnerName = manager->players[static_cast<size_t>(winner)].playerName;
    const std::string secondName = manager->players[static_cast<size_t>(1 - winner)].playerName;
    const std::string first = win->entryTexts[0]->GetText();
    EXPECT_EQ(first.rfind("1 - " + winnerName + " - ", 0), 0u) << first;
    EXPECT_EQ(win->entryTexts[1]->GetText().rfind("2 - " + secondName + " - ", 0), 0u);
    EXPECT_EQ(win->entryTexts[0]->color, manager->players[static_cast<size_t>(winner)].playerColor);
    for (Transform* t = win->entryObjects[0]->transform(); t; t = t->Parent())
        if (!t->gameObject()->ActiveSelf()) ADD_FAILURE() << "inactive: " << t->gameObject()->name;
    // The winner's time went into the high-score table of the track.
    EXPECT_TRUE(PlayerPrefs::HasKey("HighScoreDesert0Time"));
    EXPECT_EQ(PlayerPrefs::GetString("HighScoreDesert0TimeName"), winnerName);
    EXPECT_EQ(PlayerPrefs::GetString("LastPlayerName"), secondName);

    // Restart: the same track, players and laps.
    const int scene = engine.Scenes().ActiveSceneIndex();
    menu->Pause(false);
    Frames(3);
    EXPECT_EQ(engine.Scenes().ActiveSceneIndex(), scene);
    EXPECT_TRUE(manager->isInGame);
    EXPECT_EQ(manager->curPlayerTrackers.size(), 2u);
    EXPECT_EQ(manager->lapCount, 2);
    EXPECT_FALSE(menu->hasFinishedRace);
    EXPECT_EQ(menu->resumeText->GetText(), "Resume");
    EXPECT_EQ(manager->curPlayerTrackers[0]->lapCount, 0);
}

} // namespace
