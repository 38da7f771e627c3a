/*
 * Follows a car from its death through the fading of its explosion to its respawn, and checks the
 * relay that reports trigger contacts. The fixture builds a car whose timer hides the renderers
 * and collider on death, shows a detached explosion, fades it and then brings the car back. Tests
 * start the timer directly or through the car engine's events, run 1/60 s frames and read a log of
 * respawn times. The order matters throughout: the fade comes before the respawn, and a timed
 * respawn needs a later frame than the fade.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "game/effects/EffectContainer.h"
#include "game/race/Tracker.h"
#include "game/vehicle/CarEngine.h"
#include "game/vehicle/CollisionDetection.h"
#include "game/vehicle/FrictionDetection.h"
#include "game/vehicle/RespawnTimer.h"
#include "game/vehicle/VehicleTestKit.h"
#include "platform/app/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;
using game::RespawnTimer;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A child effect of the explosion that counts how often it was switched on and off.
struct CountingEffect : game::Effect {
    int enables = 0;
    int disables = 0;
    // Counts first and then calls the base, so the effect still behaves as an ordinary one.
    void DoOnEnable() override {
        ++enables;
        Effect::DoOnEnable();
    }
    void DoOnDisable() override {
        ++disables;
        Effect::DoOnDisable();
    }
};

// A car with what the respawn timer touches: two renderers, a collider and an explosion.
class RespawnTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.AddSystem(std::make_unique<PhysicsWorld2D>());
        car = world.CreateGameObject("car");
        // Away from the origin and turned, so an explosion left at its default place or angle
        // would be noticed.
        car->transform()->SetPosition({3, 4, 0});
        car->transform()->SetRotation(Quaternion::FromZAngle(30.0f));
        body = car->AddComponent<Rigidbody2D>();
        collider = car->AddComponent<PolygonCollider2D>([](PolygonCollider2D& c) {
            c.SetPoints({{1, 0.5f}, {-1, 0.5f}, {-1, -0.5f}, {1, -0.5f}});
        });
        paint = world.CreateGameObject("paint", car->transform())->AddComponent<SpriteRenderer>();
        outline = world.CreateGameObject("outline", car->transform())->AddComponent<SpriteRenderer>();
        GameObject* explosionObject = world.CreateGameObject("explosion", car->transform());
        GameObject* flash = world.CreateGameObject("flash", explosionObject->transform());
        child = flash->AddComponent<CountingEffect>([](CountingEffect& e) { e.staysOnParent = true; });
        explosion = explosionObject->AddComponent<game::EffectContainer>(
            [&](game::EffectContainer& c) { c.effects = {child.Get()}; });
        // Comes after the explosion and the renderers it refers to. Adding it also takes the
        // explosion off the car, so the hierarchy above holds only up to here.
        timer = car->AddComponent<RespawnTimer>([&](RespawnTimer& r) {
            r.thisTransform = car->transform();
            r.respawnTime = 3.0f;
            r.explostionFadeTime = 1.0f;
            r.disableSpritesOnDeath = {paint.Get(), outline.Get()};
            r.polygonCollider2D = collider.Get();
            r.explosionEffect = explosion.Get();
        });
        respawns = car->AddComponent<TimeLog>();
        timer->onRespawn.Add(respawns.Get(), &TimeLog::Note);
        // The timer steps only while the race is going on; without this no test would see a timed
        // fade or respawn.
        timer->SetIsRaceGoingOn(true);
    }

    struct TimeLog : Component {
        std::vector<float> times;
        void Note() { times.push_back(Time::GameTime()); }
    };

    // True only when all three are on, so a false result proves that at least one is off, not that
    // the whole car is hidden.
    bool CarShown() const { return paint->IsEnabled() && outline->IsEnabled() && collider->IsEnabled(); }

    Engine engine;
    World& world = engine.GetWorld();
    Ref<GameObject> car;
    Ref<Rigidbody2D> body;
    Ref<PolygonCollider2D> collider;
    Ref<SpriteRenderer> paint, outline;
    Ref<CountingEffect> child;
    Ref<game::EffectContainer> explosion;
    Ref<RespawnTimer> timer;
    Ref<TimeLog> respawns;
};

TEST_F(RespawnTimerTest, TheExplosionStaysWhereTheCarDied) {
    EXPECT_EQ(explosion->transform()->Parent(), nullptr); // detached when the timer was made
    timer->StartRespawnTimer();
    EXPECT_TRUE(explosion->IsEnabled());
    EXPECT_TRUE(child->IsEnabled());
    EXPECT_FALSE(CarShown());
    EXPECT_TRUE(timer->isRespawning);
    const Vector3 at = explosion->transform()->Position();
    EXPECT_NEAR(at.x, 3.0f, 1e-5f);
    EXPECT_NEAR(at.y, 4.0f, 1e-5f);
    EXPECT_NEAR(explosion->transform()->Rotation().ZAngle(), 30.0f, 1e-3f);
    // Moves the car after its death: an explosion still attached to it, or following it, would
    // leave x = 3.
    car->transform()->SetPosition({50, 50, 0});
    engine.Frame(kFrame);
    EXPECT_NEAR(explosion->transform()->Position().x, 3.0f, 1e-5f);
}

TEST_F(RespawnTimerTest, FadeAndRespawnComeOnTheFirstFramesAfterTheirTimesAndNeverTogether) {
    struct Case {
        float respawnTime;
        float fadeTime;
        double fadeAfter;    // the fade is the first frame later than this
        double respawnAfter; // the respawn is the first frame later than this
    };
    // In the second case the respawn is due at 0.5 s but must wait for the fade, which comes just
    // after 1 s. In the third both are due together, and the respawn still takes the frame after.
    const std::vector<Case> cases{
        {3.0f, 1.0f, 1.0, 3.0},
        {0.5f, 1.0f, 1.0, 1.0 + kFrame * 0.5}, // one frame after the fade
        {1.0f, 1.0f, 1.0, 1.0 + kFrame * 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.respawnTime);
        timer->respawnTime = c.respawnTime;
        timer->explostionFadeTime = c.fadeTime;
        respawns->times.clear();
        // The clock runs on from one case to the next, so times are measured from each start.
        const double start = engine.GetTime().gameTime;
        timer->StartRespawnTimer();
        double fadedAt = -1.0;
        // 400 frames are about 6.7 s, well past the longest wait of 3 s, and keep the loop finite
        // if no respawn comes.
        for (int i = 0; i < 400 && respawns->times.empty(); ++i) {
            engine.Frame(kFrame);
            if (fadedAt < 0.0 && timer->hasFadedExplosion) {
                fadedAt = engine.GetTime().gameTime - start;
                EXPECT_FALSE(explosion->IsEnabled());
                EXPECT_FALSE(CarShown());
                EXPECT_TRUE(respawns->times.empty());
            }
        }
        ASSERT_EQ(respawns->times.size(), 1u);
        const double respawnedAt = respawns->times[0] - start;
        EXPECT_GT(fadedAt, c.fadeAfter - 1e-4);
        EXPECT_LT(fadedAt, c.fadeAfter + kFrame + 1e-4);
        EXPECT_GT(respawnedAt, c.respawnAfter - 1e-4);
        // When the respawn had to wait, the limit counts from the frame of the fade: one frame
        // later, with 1e-4 for rounding.
        EXPECT_LT(respawnedAt, std::max(c.respawnAfter, fadedAt) + kFrame + 1e-4);
        EXPECT_GT(respawnedAt, fadedAt);
        EXPECT_TRUE(CarShown());
        EXPECT_FALSE(timer->isRespawning);
    }
}

TEST_F(RespawnTimerTest, WhilePlayIsStoppedTheTimerDoesNotStep) {
    timer->StartRespawnTimer();
    timer->SetIsRaceGoingOn(false);
    // 300 frames are 5 s, past both the 1 s fade and the 3 s respawn. Game time goes on meanwhile,
    // so after the restart both are overdue, yet they still take one frame each.
    for (int i = 0; i < 300; ++i) engine.Frame(kFrame);
    EXPECT_FALSE(timer->hasFadedExplosion);
    EXPECT_TRUE(respawns->times.empty());
    timer->SetIsRaceGoingOn(true);
    engine.Frame(kFrame);
    EXPECT_TRUE(timer->hasFadedExplosion);
    engine.Frame(kFrame);
    EXPECT_EQ(respawns->times.size(), 1u);
}

TEST_F(RespawnTimerTest, RespawnOfALiveCarStillRaisesOnRespawn) {
    // Called with no death before it: listeners are told all the same, so they must cope with a
    // respawn of a car that is alive.
    timer->Respawn();
    EXPECT_EQ(respawns->times.size(), 1u);
    EXPECT_TRUE(CarShown());
}

// The race teardown kills every car and brings it back within one frame, with the car's life events
// still wired: the explosion goes on and off again, and the car ends visible and whole.
TEST_F(RespawnTimerTest, TeardownKillsAndRespawnsTheCarWithinOneFrame) {
    auto* thrower = car->AddComponent<vehicle_test::StandInThrower>();
    auto* detector = car->AddComponent<game::FrictionDetection>();
    auto* carEngine = car->AddComponent<game::CarEngine>([](game::CarEngine& e) { e.moveSpeedMax = 10.0f; });
    auto* tracker = car->AddComponent<game::Tracker>();
    car->SetActive(true);
    auto* engineRespawns = car->AddComponent<vehicle_test::Counter>();
    carEngine->OnRespawn.Add(engineRespawns, &vehicle_test::Counter::Count);
    // Links the engine's death and respawn to the timer, thrower, tracker and detector. The next
    // call links the other way, from the timer's onRespawn to the engine, so a respawn by the
    // timer also passes through the engine.
    carEngine->SetupOnDeath(timer.Get(), thrower, tracker, detector);
    timer->SetupRespawnCar(carEngine);
    const uint64_t frame = Time::FrameCount();

    // Teardown order: engine death and respawn, road detector reset, then the timer.
    carEngine->ResetCar();
    EXPECT_TRUE(explosion->IsEnabled());
    carEngine->RespawnCar();
    detector->DoReset();
    timer->FadeExplosion();
    // Must come before the unlinking: it raises onRespawn, which respawns the engine a second time
    // and gives the counts of 2 below.
    timer->Respawn();
    timer->UnlinkRespawnCar(carEngine);
    carEngine->UnlinkOnDeath(timer.Get(), thrower, tracker, detector);

    EXPECT_EQ(Time::FrameCount(), frame);
    EXPECT_EQ(child->enables, 1);
    EXPECT_EQ(child->disables, 1);
    EXPECT_FALSE(explosion->IsEnabled());
    EXPECT_TRUE(CarShown());
    EXPECT_FALSE(timer->isRespawning);
    EXPECT_EQ(thrower->deaths, 1);
    EXPECT_EQ(thrower->respawns, 2); // once from the engine, once more through onRespawn
    EXPECT_EQ(engineRespawns->count, 2);
    EXPECT_FALSE(tracker->isDead);
    EXPECT_EQ(timer->onRespawn.HandlerCount(), 1u); // only the test's own log is left
    // Nothing runs on later frames either.
    for (int i = 0; i < 300; ++i) engine.Frame(kFrame);
    EXPECT_EQ(engineRespawns->count, 2);
    EXPECT_EQ(child->enables, 1);
}

TEST_F(RespawnTimerTest, TheExplosionGoesWithItsCar) {
    // The explosion is no longer a child of the car, so destroying the car does not take it along
    // through the hierarchy. The reference turns false once the object is gone.
    Ref<GameObject> explosionObject = explosion->gameObject();
    world.DestroyImmediate(car.Get());
    engine.Frame(kFrame);
    EXPECT_FALSE(explosionObject);
}

// The trigger relay hands every area its trigger collider enters and leaves to its listeners.
TEST(CollisionDetection, PassesEnterAndLeaveOfTheSameColliderAsTwoCalls) {
    Engine engine;
    engine.AddSystem(std::make_unique<PhysicsWorld2D>());
    World& world = engine.GetWorld();
    GameObject* area = world.CreateGameObject("area");
    area->transform()->SetPosition({5, 0, 0});
    auto* areaCollider = area->AddComponent<BoxCollider2D>([](BoxCollider2D& c) {
        c.size = {1, 4};
        c.isTrigger = true;
    });
    GameObject* car = world.CreateGameObject("car");
    // Without drag the car keeps its 10 m/s. Its front, 1 m ahead of its centre, reaches the
    // area's edge at 4.5 after 0.35 s, and its rear leaves the other edge at 5.5 after 0.65 s,
    // well within the 2 s run below.
    auto* body = car->AddComponent<Rigidbody2D>([](Rigidbody2D& b) { b.linearDrag = 0.0f; });
    car->AddComponent<BoxCollider2D>([](BoxCollider2D& c) { c.size = {2, 1}; });
    GameObject* triggerObject = world.CreateGameObject("trigger", car->transform());
    // Same size and place as the solid collider, so both meet the area together and a relay that
    // passed on both would log four calls instead of two.
    triggerObject->AddComponent<BoxCollider2D>([](BoxCollider2D& c) {
        c.size = {2, 1};
        c.isTrigger = true;
    });
    auto* relay = triggerObject->AddComponent<game::CollisionDetection>();
    struct Log : Component {
        std::vector<std::pair<Collider2D*, bool>> calls;
        void Note(Collider2D* other, bool entered) { calls.emplace_back(other, entered); }
    };
    auto* log = world.CreateGameObject("log")->AddComponent<Log>();
    relay->onTrigger.Add(log, &Log::Note);

    body->SetVelocity({10, 0});
    for (int i = 0; i < 120; ++i) engine.Frame(kFrame);
    // Only the trigger collider's contacts arrive; the body's solid collider is not reported.
    EXPECT_EQ(log->calls,
              (std::vector<std::pair<Collider2D*, bool>>{{areaCollider, true}, {areaCollider, false}}));
}

} // namespace
