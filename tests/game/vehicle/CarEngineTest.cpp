/*
 * Tests how the car's engine turns speed into heat, smoke, sound volume, a speed limit and drive
 * force, and how death and respawn reset it and notify other components. Most tests call one
 * Update by hand at a chosen game time and velocity, which keeps physics out of the result. Those
 * about the drive force and the wreck run whole engine frames, where the force of one Update is
 * applied by physics in the next frame. Game time matters throughout: heat counts only after a
 * grace period that starts when the engine is made or respawned.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/audio/SoundPlayer.h"
#include "game/effects/EffectTestKit.h"
#include "game/effects/SmokeEffectSpawner.h"
#include "game/race/Tracker.h"
#include "game/vehicle/CarEngine.h"
#include "game/vehicle/FrictionDetection.h"
#include "game/vehicle/RespawnTimer.h"
#include "game/vehicle/VehicleTestKit.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngineSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace platform;
using game::CarEngine;
using game::SoundPlayer;

namespace {

// The length of one step. An acceleration of 600 times 1/60 s gives a drive force of 10 for each
// frame.
constexpr float kFrame = 1.0f / 60.0f;

// Holds one car with its body, three sound players, a smoke spawner and counters for the death and
// respawn events, all built afresh for each test.
class CarEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.AddSystem(std::make_unique<PhysicsWorld2D>());
        AudioSystemDef def;
        def.forceLoopback = true;
        engine.AddSystem(std::make_unique<AudioEngineSystem>(def));
        pool = effects_test::MakeSmokePool(world, {.estimatedSize = 8, .lifeTime = 30.0f});
        engine.Frame(kFrame); // the pool fills
        // Back to 0 after the frame that filled the pool, so the car engine made below gets a
        // grace period ending at exactly 0.5.
        engine.GetTime().gameTime = 0.0;

        car = world.CreateGameObject("car");
        body = car->AddComponent<Rigidbody2D>([](Rigidbody2D& b) {
            // With a mass of 1 and no drag, the speed gained is simply force times time.
            b.mass = 1.0f;
            b.linearDrag = 0.0f;
        });
        car->AddComponent<BoxCollider2D>([](BoxCollider2D& c) { c.size = {2.2f, 1.1f}; });
        running = MakePlayer("running", true);
        strained = MakePlayer("strained", true);
        ignition = MakePlayer("ignition", false);
        GameObject* exhaust = world.CreateGameObject("exhaust", car->transform());
        spawner = exhaust->AddComponent<game::SmokeEffectSpawner>([&](game::SmokeEffectSpawner& s) {
            s.smokePool = pool.Get();
            // Without a cool-down, each smoke request sets nextSpawnTime to the current time,
            // which is what Smoked looks for.
            s.smokeEffectCoolDown = 0.0f;
        });
        carEngine = car->AddComponent<CarEngine>([&](CarEngine& e) {
            e.thisTransform = car->transform();
            e.thisRigidbody2D = body.Get();
            e.carEngineSoundPlayer = running.Get();
            e.carBlowEngineSoundPlayer = strained.Get();
            e.carIgnitionSoundPlayer = ignition.Get();
            e.smokeEffectSpawner = spawner.Get();
            // Round values that keep the expected results easy to work out: the speed limit is 10,
            // heating turns to cooling at speed 2, each heat step is about 1, smoke starts at 5
            // and the limit is 10.
            e.acceleration = 600.0f;
            e.moveSpeedMax = 10.0f;
            e.maxSpeedFade = 1.0f;
            e.minSpeed = 2.0f;
            e.maxHeat = 10.0f;
            e.heatIncrease = 1.0f;
            e.heatWarning = 5.0f;
            e.startHeatPrevention = 0.5f;
            e.carEnginePlaySoundThreshold = 0.5f;
            e.carBlowEnginePlaySoundThreshold = 10.0f;
            e.smokeScaleMultiplier = 0.1f;
        });
        // Without a running race the engine applies no drive force.
        carEngine->SetIsRaceGoingOn(true);
        deaths = car->AddComponent<vehicle_test::Counter>();
        respawns = car->AddComponent<vehicle_test::Counter>();
        carEngine->OnDeath.Add(deaths.Get(), &vehicle_test::Counter::Count);
        carEngine->OnRespawn.Add(respawns.Get(), &vehicle_test::Counter::Count);
    }

    // Makes a sound player on a child of the car with one second of a quiet sine tone. The two
    // engine loops repeat it, while the ignition plays it once.
    SoundPlayer* MakePlayer(const char* name, bool loop) {
        GameObject* go = world.CreateGameObject(name, car->transform());
        std::vector<float> tone(44100);
        for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
        auto* source = go->AddComponent<AudioSource>([&](AudioSource& s) {
            s.clip = AudioClip::FromSamples(name, tone, 1, 44100);
            s.loop = loop;
        });
        return go->AddComponent<SoundPlayer>([&](SoundPlayer& p) { p.audioSource = source; });
    }

    // One drive step at the given game time with the body moving at the given velocity. The step
    // reads the velocity before physics applies its force, so the velocity is exactly as set.
    void StepAt(double time, Vector2 velocity = {0, 0}) {
        engine.GetTime().gameTime = time;
        // No engine frame runs in a hand-made step, so the frame time has to be set here too.
        engine.GetTime().deltaTime = kFrame;
        body->SetVelocity(velocity);
        spawner->nextSpawnTime = -1.0f; // every smoke request shows as a new nextSpawnTime
        carEngine->Update();
    }
    // StepAt sets nextSpawnTime to -1 first, so it equals the step's time only if this step asked
    // for smoke. The exact comparison works because both sides are the same double turned into a
    // float.
    bool Smoked(double time) const { return spawner->nextSpawnTime == static_cast<float>(time); }

    Engine engine;
    World& world = engine.GetWorld();
    Ref<game::SmokePool> pool;
    Ref<GameObject> car;
    Ref<Rigidbody2D> body;
    Ref<SoundPlayer> running, strained, ignition;
    Ref<game::SmokeEffectSpawner> spawner;
    Ref<CarEngine> carEngine;
    Ref<vehicle_test::Counter> deaths, respawns;
};

TEST_F(CarEngineTest, AStillCarHeatsOnceTheGracePeriodIsOverWithoutTouchingItsSounds) {
    ASSERT_FLOAT_EQ(carEngine->heatPreventionEndTime, 0.5f); // made at game time 0
    // Exactly at the end of the grace period nothing is counted yet.
    for (double t : {0.1, 0.3, 0.5}) {
        StepAt(t);
        EXPECT_EQ(carEngine->heat, 0.0f) << "at " << t;
    }
    for (int i = 1; i <= 4; ++i) {
        // Standing still adds exactly 1 per step, so the heat after step i is i.
        StepAt(0.5 + i * kFrame);
        EXPECT_FLOAT_EQ(carEngine->heat, static_cast<float>(i));
    }
    // Speed 0 never differed from the stored speed: the strained loop was never asked to play.
    EXPECT_FALSE(strained->cachedIsPlaying);
    EXPECT_FALSE(strained->audioSource->IsPlaying());
    EXPECT_FALSE(running->cachedIsPlaying);

    // A respawn starts a new grace period from its own moment.
    carEngine->RespawnCar();
    // Read after the respawn, so the check compares only what the next step adds. That step comes
    // one frame later, well inside the new half second.
    const float heatBefore = carEngine->heat;
    StepAt(0.5 + 5 * kFrame);
    EXPECT_EQ(carEngine->heat, heatBefore);
}

TEST_F(CarEngineTest, TheEngineBlowsUpOnTheFirstHeatingFrameAfterTheLimit) {
    // The limit is held against the heat from before the step: 9.5 is under 10, so this step only
    // heats to 10.5, and the step after it finds the engine over the limit.
    carEngine->heat = 9.5f;
    StepAt(1.0, {0.0f, 0.0f});
    EXPECT_FLOAT_EQ(carEngine->heat, 10.5f); // past the limit, still alive
    EXPECT_FALSE(carEngine->hasExploded);
    EXPECT_EQ(deaths->count, 0);

    // The next frame: physics applies the last drive force, then the engine heats once more.
    body->SetAngularVelocity(90.0f);
    // The force of 10 left by the last step gives 1 kg a speed of 10 / 60 = 0.17, still below
    // minSpeed, so the engine heats and does not cool.
    engine.Frame(kFrame);
    EXPECT_TRUE(carEngine->hasExploded);
    EXPECT_EQ(deaths->count, 1);
    EXPECT_EQ(carEngine->heat, 0.0f);
    EXPECT_EQ(body->Velocity(), (Vector2{0, 0}));
    EXPECT_EQ(body->AngularVelocity(), 0.0f);

    // Dead: the drive step no longer runs, and the frame it died in left no force behind, so the
    // wreck stays where its tracker puts it.
    for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
    EXPECT_EQ(deaths->count, 1);
    EXPECT_EQ(body->Velocity(), (Vector2{0, 0}));
}

TEST_F(CarEngineTest, HeatRisesWithSpeedAndCoolsByMoreThanOneStepButNeverBelowZero) {
    struct Case {
        const char* name;
        float speed;
        float heatBefore;
        float heatAfter;
        bool smoke;
    };
    // Heating adds 1 at speed 0 and 1.1 at speed 1. The cooling rows fit a step of 1 + minSpeed /
    // speed: at speed 2 that is 2, so 5 becomes 3; at speed 8 it is 1.25, so 5 becomes 3.75; at
    // speed 4 it is 1.5, so 1 would fall to -0.5 and is held at 0. Heating smokes from the warning
    // level of 5 up, while cooling smokes at any heat it starts from above 0.
    const std::vector<Case> cases{
        {"heating below the warning: no smoke", 0.0f, 1.0f, 2.0f, false},
        {"heating faster when less slow", 1.0f, 1.0f, 2.1f, false},
        {"heating at the warning level smokes", 0.0f, 4.0f, 5.0f, true},
        {"cooling at exactly minSpeed: two steps", 2.0f, 5.0f, 3.0f, true},
        {"cooling at high speed: little over one step", 8.0f, 5.0f, 3.75f, true},
        {"cooling below the warning still smokes", 4.0f, 1.0f, 0.0f, true},
        {"cooling floors at 0 and smokes once more", 2.0f, 1.5f, 0.0f, true},
        {"cool engine: nothing", 5.0f, 0.0f, 0.0f, false},
        {"below 0: set to 0 and nothing else", 5.0f, -1.0f, 0.0f, false},
    };
    // Starts past the grace period, and each row gets a time of its own so that Smoked cannot
    // match an earlier row.
    double t = 2.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        carEngine->heat = c.heatBefore;
        t += 1.0;
        StepAt(t, {c.speed, 0.0f});
        EXPECT_FLOAT_EQ(carEngine->heat, c.heatAfter);
        EXPECT_EQ(Smoked(t), c.smoke);
        EXPECT_FALSE(carEngine->hasExploded);
    }
}

TEST_F(CarEngineTest, APuffIsAsLargeAsTheHeatAfterTheStep) {
    carEngine->heat = 7.0f;
    StepAt(3.0, {0.0f, 0.0f}); // heats to 8
    // Finds the puff by its enabled state, as the pool also holds effects that are not in use.
    game::SmokeEffect* puff = nullptr;
    for (const auto& e : pool->createdEffects)
        if (e->IsEnabled()) puff = e.Get();
    ASSERT_NE(puff, nullptr);
    // The heat after the step times smokeScaleMultiplier: 8 * 0.1 = 0.8. The heat before it would
    // give 0.7.
    EXPECT_FLOAT_EQ(puff->transform()->LocalScale().x, 0.8f);
}

TEST_F(CarEngineTest, TheSpeedLimitBlendsTowardTheLimitByMaxSpeedFade) {
    struct Case {
        const char* name;
        float fade;
        float groundFactor;
        float storedSpeed; // curMoveSpeed before the step
        Vector2 velocity;
        Vector2 after;
    };
    // Above the limit the speed moves toward it by the fade, and the direction stays. {12, 16} has
    // length 20, so fade 1 scales it by 10 / 20 to {6, 8}; fade 0.5 goes from 20 to 15. A ground
    // factor of 0.5 halves the limit to 5. When the stored speed equals the measured one the limit
    // step is skipped, so 20 stays 20.
    const std::vector<Case> cases{
        {"fade 1 clamps at once", 1.0f, 1.0f, 0.0f, {12, 16}, {6, 8}},
        {"fade 0 never slows", 0.0f, 1.0f, 0.0f, {12, 16}, {12, 16}},
        {"fade 0.5 goes half way", 0.5f, 1.0f, 0.0f, {0, -20}, {0, -15}},
        {"fade above 1 counts as 1", 3.0f, 1.0f, 0.0f, {20, 0}, {10, 0}},
        {"on dirt the lower limit bites", 1.0f, 0.5f, 0.0f, {8, 0}, {5, 0}},
        {"an unchanged speed is left alone", 1.0f, 1.0f, 20.0f, {20, 0}, {20, 0}},
        {"below the limit nothing changes", 1.0f, 1.0f, 0.0f, {6, 0}, {6, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        carEngine->maxSpeedFade = c.fade;
        carEngine->SetCurAccelerationAndSetCurMoveSpeedMax(c.groundFactor);
        carEngine->curMoveSpeed = c.storedSpeed;
        // Time 0.2 lies inside the grace period, so heat plays no part in these rows.
        StepAt(0.2, c.velocity);
        EXPECT_NEAR(body->Velocity().x, c.after.x, 1e-4f);
        EXPECT_NEAR(body->Velocity().y, c.after.y, 1e-4f);
        // The stored speed is the one measured before the limit was applied: in the first row it
        // is 20 although the body now moves at 10.
        EXPECT_FLOAT_EQ(carEngine->GetCurMoveSpeed(), c.velocity.Magnitude());
    }
    EXPECT_FLOAT_EQ(carEngine->curAcceleration, 600.0f);
    // The ground factor scales both values from their configured bases and not from the last
    // result: 600 * 0.25 = 150 and 10 * 0.25 = 2.5.
    carEngine->SetCurAccelerationAndSetCurMoveSpeedMax(0.25f);
    EXPECT_FLOAT_EQ(carEngine->curAcceleration, 150.0f);
    EXPECT_FLOAT_EQ(carEngine->curMoveSpeedMax, 2.5f);
}

TEST_F(CarEngineTest, TheEngineLoopsFollowTheSpeed) {
    struct Case {
        float speed;
        bool strainedPlays;
        float strainedVolume; // checked only while it plays
        bool runningPlays;
        float runningVolume;
    };
    // Threshold 10: the strained loop is loud standing still and fades out toward 10.
    const std::vector<Case> cases{
        {0.0f, true, 1.0f, false, 0.0f}, {5.0f, true, 0.5f, true, 0.5f},   {0.5f, true, 0.95f, false, 0.0f},
        {9.0f, true, 0.1f, true, 0.9f},  {10.0f, false, 0.0f, true, 1.0f}, {12.0f, false, 0.0f, true, 1.0f},
        {2.0f, true, 0.8f, true, 0.2f},
    };
    // Seven steps of one frame end at about 0.32, still within the grace period.
    double t = 0.2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        carEngine->curMoveSpeed = -1.0f; // the speed counts as changed
        t += kFrame;
        StepAt(t, {c.speed, 0.0f});
        EXPECT_EQ(strained->cachedIsPlaying, c.strainedPlays);
        // The player's cached flag and the source itself must agree, since the player could
        // remember a state that the source is not in.
        EXPECT_EQ(strained->audioSource->IsPlaying(), c.strainedPlays);
        if (c.strainedPlays) {
            EXPECT_NEAR(strained->audioSource->volume, c.strainedVolume, 1e-5f);
        }
        EXPECT_EQ(running->cachedIsPlaying, c.runningPlays);
        if (c.runningPlays) {
            EXPECT_NEAR(running->audioSource->volume, c.runningVolume, 1e-5f);
        }
    }
}

TEST_F(CarEngineTest, DeathSilencesTheEngineAndRespawnStartsItWithTheIgnition) {
    // At speed 5 both loops play, each at half volume, so their silence after the reset means
    // something.
    StepAt(0.2, {5.0f, 0.0f});
    ASSERT_TRUE(running->cachedIsPlaying);
    ASSERT_TRUE(strained->cachedIsPlaying);
    ignition->Play();
    carEngine->heat = 3.0f;

    // Kills the car directly, without the heat limit, which is why the explosion flag stays false.
    carEngine->ResetCar();
    EXPECT_EQ(deaths->count, 1);
    EXPECT_FALSE(carEngine->hasExploded); // only blowing up sets it
    EXPECT_EQ(carEngine->heat, 0.0f);
    EXPECT_FALSE(running->cachedIsPlaying);
    EXPECT_FALSE(strained->cachedIsPlaying);
    EXPECT_FALSE(running->audioSource->IsPlaying());
    EXPECT_FALSE(ignition->audioSource->IsPlaying());
    EXPECT_EQ(body->Velocity(), (Vector2{0, 0}));

    // Set by hand, because the death above left it false and the respawn would have nothing to
    // clear.
    carEngine->hasExploded = true;
    engine.GetTime().gameTime = 4.0;
    carEngine->RespawnCar();
    EXPECT_EQ(respawns->count, 1);
    EXPECT_FALSE(carEngine->hasExploded);
    // The new grace period runs from the respawn: 4.0 + 0.5 = 4.5.
    EXPECT_FLOAT_EQ(carEngine->heatPreventionEndTime, 4.5f);
    EXPECT_TRUE(ignition->audioSource->IsPlaying());
}

TEST_F(CarEngineTest, TheDriveForcePushesAlongTheCarsOwnAxisOnlyWhileTheRaceRuns) {
    car->transform()->SetRotation(Quaternion::FromZAngle(90.0f)); // facing +y
    carEngine->maxHeat = 1000.0f;                                 // a slow start does not kill it here
    carEngine->SetIsRaceGoingOn(false);
    for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
    EXPECT_EQ(body->Velocity(), (Vector2{0, 0}));
    carEngine->SetIsRaceGoingOn(true);
    for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
    // 600 N s per second of frame time, one step of 1/60 s each frame on 1 kg: 10 m/s per second.
    EXPECT_NEAR(body->Velocity().x, 0.0f, 1e-3f);
    // Half a second at 10 m/s per second gives 5, below the speed limit of 10. One frame adds
    // about 0.17, so the tolerance covers the frame by which physics trails the drive step.
    EXPECT_NEAR(body->Velocity().y, 5.0f, 0.35f);
}

TEST_F(CarEngineTest, SetupOnDeathWiresTheLifeEventsInOrderAndUnlinkRemovesThemAll) {
    std::vector<std::string> log;
    auto* thrower = car->AddComponent<vehicle_test::StandInThrower>([&](auto& t) { t.log = &log; });
    auto* timer = car->AddComponent<game::RespawnTimer>();
    auto* detector = car->AddComponent<game::FrictionDetection>();
    auto* tracker = car->AddComponent<game::Tracker>();
    car->SetActive(true); // the tracker switches its car off until a race
    GameObject* respawnPoint = world.CreateGameObject("respawn point");
    respawnPoint->transform()->SetPosition({30, 40, 0});
    // Far from where the car dies, so a move to the respawn point cannot be mistaken for staying
    // in place.
    tracker->respawnPoint = respawnPoint->transform();
    // The fixture's own counters are taken off first, so the handler counts below show only what
    // SetupOnDeath added.
    carEngine->OnDeath.Remove(deaths.Get(), &vehicle_test::Counter::Count);
    carEngine->OnRespawn.Remove(respawns.Get(), &vehicle_test::Counter::Count);

    carEngine->SetupOnDeath(timer, thrower, tracker, detector);
    EXPECT_EQ(carEngine->OnDeath.HandlerCount(), 5u);
    EXPECT_EQ(carEngine->OnRespawn.HandlerCount(), 3u);
    car->transform()->SetPosition({5, 6, 0});
    // Raises OnDeath once, which runs the five handlers in the order they were added.
    carEngine->ResetCar();
    EXPECT_EQ(log, (std::vector<std::string>{"thrower.DoOnDeath"}));
    EXPECT_TRUE(timer->isRespawning);
    EXPECT_TRUE(tracker->isDead);
    EXPECT_TRUE(detector->hasExploded);
    EXPECT_EQ(car->transform()->Position(), (Vector3{30, 40, 0})); // moved after the timer saw it
    carEngine->RespawnCar();
    EXPECT_FALSE(tracker->isDead);
    EXPECT_FALSE(detector->hasExploded);
    EXPECT_EQ(thrower->respawns, 1);

    // Takes the same four components as the set-up, so that each handler added there is found and
    // removed.
    carEngine->UnlinkOnDeath(timer, thrower, tracker, detector);
    EXPECT_TRUE(carEngine->OnDeath.Empty());
    EXPECT_TRUE(carEngine->OnRespawn.Empty());
    // Cleared by hand so that a timer still linked would set it again in the death below.
    timer->isRespawning = false;
    carEngine->ResetCar();
    carEngine->RespawnCar();
    // Both counts stay at 1 from the linked round, so the second death and respawn no longer
    // reached the thrower.
    EXPECT_EQ(thrower->deaths, 1);
    EXPECT_EQ(thrower->respawns, 1);
    EXPECT_FALSE(timer->isRespawning);
    EXPECT_FALSE(tracker->isDead);
}

} // namespace
