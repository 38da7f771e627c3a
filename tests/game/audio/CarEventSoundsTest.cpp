// A car's race-event sounds on a small car: the thrower's ropes, the road detector's flip and the
// tracker's laps are driven by hand, and each test reads which sound effects were switched on.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/audio/CarEventSounds.h"
#include "game/audio/SoundEffect.h"
#include "game/hook/RopeScript.h"
#include "game/hook/ThrowHook.h"
#include "game/race/Tracker.h"
#include "game/vehicle/FrictionDetection.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngineSystem.h"
#include "platform/audio/AudioSource.h"

using namespace platform;
using game::CarEventSounds;
using game::SoundEffect;

namespace {

class CarEventSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSystemDef def;
        def.forceLoopback = true;
        engine.AddSystem(std::make_unique<AudioEngineSystem>(def));
        std::vector<float> samples(static_cast<size_t>(0.5f * 44100.0f));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.3f * std::sin(0.05f * static_cast<float>(i));
        clip = AudioClip::FromSamples("tone", samples, 1, 44100);

        BuildScope scope(world);
        car = world.CreateGameObject("Car");
        hook = car->AddComponent<game::ThrowHook>();
        detector = car->AddComponent<game::FrictionDetection>();
        for (const char* name : {"throw", "grip", "release", "flip", "lap", "finish"})
            effects[name] = Effect(name);
        sounds = car->AddComponent<CarEventSounds>([&](CarEventSounds& s) {
            s.frictionDetection = detector;
            s.hookThrowSound = effects["throw"];
            s.hookGripSound = effects["grip"];
            s.ropeReleaseSound = effects["release"];
            s.flipSound = effects["flip"];
            s.lapSound = effects["lap"];
            s.finishSound = effects["finish"];
        });
        tracker = car->AddComponent<game::Tracker>();
        sounds->tracker = tracker;
        // Two ropes, as a car with two throw points has.
        for (int i = 0; i < 2; ++i) {
            GameObject* go = world.CreateGameObject("Rope");
            ropes.push_back(go->AddComponent<game::RopeScript>([&](game::RopeScript& r) {
                r.thisGameObject = go;
                r.thisTransform = go->transform();
            }));
        }
    }

    SoundEffect* Effect(const char* name) {
        GameObject* go = world.CreateGameObject(name, car->transform());
        auto* source = go->AddComponent<AudioSource>([&](AudioSource& s) { s.clip = clip; });
        return go->AddComponent<SoundEffect>([&](SoundEffect& e) {
            e.thisGameObject = go;
            e.thisTransform = go->transform();
            e.staysOnParent = true;
            e.audioSource = source;
        });
    }

    // A frame, then which effects are on (each was off before: they are switched off by hand).
    std::vector<std::string> Frame() {
        engine.Frame(1.0 / 60.0);
        std::vector<std::string> on;
        for (auto& [name, effect] : effects) {
            if (!effect->IsEnabled()) continue;
            on.push_back(name);
            effect->DoOnDisable();
        }
        return on;
    }

    void Throw() {
        hook->hasRopes = true;
        hook->ropes.assign(ropes.begin(), ropes.end());
        for (game::RopeScript* r : ropes) r->hasArrived = false;
    }

    using Names = std::vector<std::string>;

    Engine engine;
    World& world = engine.GetWorld();
    std::shared_ptr<const AudioClip> clip;
    GameObject* car = nullptr;
    game::ThrowHook* hook = nullptr;
    game::FrictionDetection* detector = nullptr;
    game::Tracker* tracker = nullptr;
    CarEventSounds* sounds = nullptr;
    std::map<std::string, SoundEffect*> effects;
    std::vector<game::RopeScript*> ropes;
};

TEST_F(CarEventSoundsTest, AThrowSoundsOnceForBothRopesThenTheGripThenTheRelease) {
    car->SetActive(true);
    EXPECT_EQ(Frame(), Names{});
    ASSERT_EQ(sounds->throwHook.Get(), hook); // taken from the car

    Throw();
    EXPECT_EQ(Frame(), Names{"throw"});
    EXPECT_EQ(Frame(), Names{}); // the ropes flying: nothing more
    ropes[1]->hasArrived = true; // only the first rope's head counts as the grip
    EXPECT_EQ(Frame(), Names{});
    ropes[0]->hasArrived = true;
    EXPECT_EQ(Frame(), Names{"grip"});
    EXPECT_EQ(Frame(), Names{});

    hook->hasRopes = false; // let go by the player
    EXPECT_EQ(Frame(), Names{"release"});

    // A throw whose head gets there within the frame it was thrown: both sounds in that frame.
    Throw();
    ropes[0]->hasArrived = true;
    EXPECT_EQ(Frame(), (Names{"grip", "throw"}));
}

TEST_F(CarEventSoundsTest, RopesLostByDeathMakeNoReleaseSound) {
    car->SetActive(true);
    Throw();
    Frame();
    hook->DoOnDeath(); // releases the ropes and takes the controls away
    EXPECT_EQ(Frame(), Names{});
    hook->DoOnRespawn();
    EXPECT_EQ(Frame(), Names{});
}

TEST_F(CarEventSoundsTest, AFlipSoundsButTheRaceBuildShowingTheFlipPictureDoesNot) {
    car->SetActive(true);
    detector->changedCarSideSprite.Invoke(nullptr); // the race build shows the flip button's picture
    detector->changedCarSide.Invoke();              // and puts the side in use on the car
    EXPECT_EQ(Frame(), Names{});
    detector->curCarSideIndex = 1; // what a flip does
    EXPECT_EQ(Frame(), Names{"flip"});
    EXPECT_EQ(Frame(), Names{});
    detector->curCarSideIndex = 0; // and back over
    EXPECT_EQ(Frame(), Names{"flip"});
}

TEST_F(CarEventSoundsTest, LapsChimeTheFinishingLapPlaysTheFanfareAndLaterLapsAreQuiet) {
    car->SetActive(true);
    tracker->lapUp.Invoke();
    EXPECT_EQ(Frame(), Names{"lap"});
    // The finishing lap: the race tracker marks the car finished in the same call as the lap.
    tracker->lapUp.Invoke();
    tracker->SetHasFinishedRace(true);
    EXPECT_EQ(Frame(), Names{"finish"});
    tracker->lapUp.Invoke(); // a car driving on after its finish
    EXPECT_EQ(Frame(), Names{});
    EXPECT_EQ(Frame(), Names{});
}

TEST_F(CarEventSoundsTest, SwitchingOnNeverSoundsAChangeMadeWhileOff) {
    Throw();
    ropes[0]->hasArrived = true;
    tracker->SetHasFinishedRace(true);
    car->SetActive(true);
    EXPECT_EQ(Frame(), Names{});
    car->SetActive(false);
    hook->hasRopes = false;
    tracker->SetHasFinishedRace(false);
    detector->curCarSideIndex = 1;
    car->SetActive(true);
    EXPECT_EQ(Frame(), Names{});
}

TEST_F(CarEventSoundsTest, DestroyedSoundsLeaveNoHandlerBehind) {
    EXPECT_EQ(tracker->lapUp.HandlerCount(), 1u);
    world.DestroyImmediate(sounds);
    EXPECT_EQ(tracker->lapUp.HandlerCount(), 0u);
}

} // namespace
