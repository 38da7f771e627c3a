// The wrong-way sign on the real Desert track, with the whole game headless: a car turned round
// gets it within a few seconds and loses it once it heads the right way again; the recorded demo
// race, driven the right way through every corner and hook swing, never shows it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "game/flow/GameManager.h"
#include "game/race/Checkpoint.h"
#include "game/race/Tracker.h"
#include "game/race/WrongWayDetector.h"
#include "game/ui/HUD.h"
#include "game/ui/PlayerHUD.h"
#include "platform/app/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "scenes/HeadlessGame.h"
#include "scenes/RaceRunner.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

const fs::path kSource = TR_TEST_SOURCE_DIR;
constexpr int kDesert = 0;

class WrongWayTest : public ::testing::Test {
protected:
    void Boot(std::unique_ptr<InputSource> script = nullptr) {
        PlayerPrefs::SetStore(nullptr);
        PlayerPrefs::DeleteAll();
        std::vector<std::unique_ptr<InputSource>> sources;
        if (script) sources.push_back(std::move(script));
        scenes::HeadlessGame::AddSystems(engine, std::move(sources));
        scenes::HeadlessGame::Boot(engine);
        manager = game::GameManager::Instance.Get();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override { PlayerPrefs::DeleteAll(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60.0);
    }
    game::Tracker* Car(size_t k) { return manager->curPlayerTrackers[k].Get(); }
    game::WrongWayDetector* Detector(size_t k) { return Car(k)->GetComponent<game::WrongWayDetector>(); }
    GameObject* Sign(size_t k) { return manager->hud->playerHUDS[k]->wrongWaySign.Get(); }
    // Turns the car round where it is; its engine then drives it the other way.
    void TurnRound(size_t k) {
        Transform* t = Car(k)->ThisTransform();
        Car(k)->SetTransform(t->Position(), t->Rotation() * Quaternion::FromZAngle(180.0f));
        if (auto* body = Car(k)->GetComponent<Rigidbody2D>()) body->SetVelocity({});
    }

    int SignFramesAfterBackwardsPassage(bool respawned);

    Engine engine;
    game::GameManager* manager = nullptr;
};

TEST_F(WrongWayTest, ACarTurnedRoundGetsTheSignAndLosesItWhenItTurnsBack) {
    Boot();
    std::string error;
    ASSERT_TRUE(scenes::RaceRunner::Start({kDesert, 1, 3}, &error)) << error;
    Frames(120); // under way on the first straight
    ASSERT_FALSE(Detector(0)->IsWrongWay());
    ASSERT_FALSE(Sign(0)->ActiveSelf());

    TurnRound(0);
    int shownAfter = -1;
    for (int frame = 0; frame < 300 && shownAfter < 0; ++frame) {
        Frames(1);
        if (Sign(0)->ActiveSelf()) shownAfter = frame;
    }
    ASSERT_GE(shownAfter, 0) << "no sign within 5 s of driving backwards";
    EXPECT_TRUE(Detector(0)->IsWrongWay());
    EXPECT_LE(shownAfter, 180) << "the sign took " << shownAfter << " frames";

    TurnRound(0);
    int goneAfter = -1;
    for (int frame = 0; frame < 300 && goneAfter < 0; ++frame) {
        Frames(1);
        if (!Sign(0)->ActiveSelf()) goneAfter = frame;
    }
    ASSERT_GE(goneAfter, 0) << "the sign stayed after turning back";
    EXPECT_LE(goneAfter, 120);
}

// After a checkpoint crossed backwards, drawing away from both checkpoints is driving the wrong
// way; but a car that then blew up respawns at that checkpoint facing the right way, and a road
// that leads away from the next checkpoint at first (into a hairpin) must not show it the sign.
// Frames of the sign within a second of drawing away from both after a backwards passage.
int WrongWayTest::SignFramesAfterBackwardsPassage(bool respawned) {
    Boot();
    std::string error;
    EXPECT_TRUE(scenes::RaceRunner::Start({kDesert, 1, 3}, &error)) << error;
    Frames(120);
    game::Tracker* car = Car(0);
    game::Checkpoint* last = car->lastCheckpoint.Get();
    game::Checkpoint* next = car->nextCheckpoint.Get();
    if (!last || !next) {
        ADD_FAILURE() << "no checkpoints after two seconds";
        return -1;
    }
    car->increase = false; // its latest passage was backwards
    if (respawned) {
        car->isDead = true;
        Frames(1);
        car->isDead = false;
    }
    // Behind the last checkpoint, heading away from both.
    const Vector3 a = last->GetThisPosition(), b = next->GetThisPosition();
    const Vector2 away = Vector2{a.x - b.x, a.y - b.y}.Normalized();
    const Vector2 at = Vector2{a.x, a.y} + away * 6.0f;
    car->SetTransform({at.x, at.y, a.z}, Quaternion::FromZAngle(std::atan2(away.y, away.x) * 57.29578f));
    if (auto* body = car->GetComponent<Rigidbody2D>()) body->SetVelocity(away * 10.0f);
    int signFrames = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        signFrames += Detector(0)->IsWrongWay() ? 1 : 0;
    }
    return signFrames;
}

TEST_F(WrongWayTest, GoingOnBackwardsAfterABackwardsPassageShowsTheSign) {
    EXPECT_GT(SignFramesAfterBackwardsPassage(false), 0);
}

TEST_F(WrongWayTest, ARespawnedCarIsJudgedAsAfterAPassageTheRightWay) {
    EXPECT_EQ(SignFramesAfterBackwardsPassage(true), 0);
}

TEST_F(WrongWayTest, TheDemoRaceDrivenTheRightWayNeverShowsTheSign) {
    Boot(ScriptedInput::Load(kSource / "assets/scripts/demo-race.json"));
    std::string error;
    ASSERT_TRUE(scenes::RaceRunner::Start({kDesert, 2, 2}, &error)) << error;
    int framesWithSign[2] = {0, 0};
    int frames = 0;
    for (; frames < 12000 && !scenes::RaceRunner::Finished(); ++frames) {
        Frames(1);
        for (size_t k = 0; k < 2; ++k)
            if (Detector(k)->IsWrongWay() || Sign(k)->ActiveSelf()) ++framesWithSign[k];
    }
    ASSERT_TRUE(scenes::RaceRunner::Finished()) << scenes::RaceRunner::ResultJson();
    EXPECT_EQ(framesWithSign[0], 0);
    EXPECT_EQ(framesWithSign[1], 0);
}

} // namespace
