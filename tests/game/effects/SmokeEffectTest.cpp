/*
 * Checks a smoke spawner on a car's exhaust together with the pool its puffs come from. The
 * fixture builds a pool of four and runs one frame, because the pool is filled there and not on
 * creation. Tests then call the spawner at a chosen game time and read the outcome from the pool:
 * createdEffects for the state of the puffs, effectQueue and availableCount for what is waiting.
 * Frames are run after that just where a puff has to live out its time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/effects/EffectTestKit.h"
#include "game/effects/SmokeEffect.h"
#include "game/effects/SmokeEffectSpawner.h"
#include "game/effects/SmokePool.h"
#include "platform/app/Engine.h"

using namespace platform;
using effects_test::MakeSmokePool;
using game::SmokeEffect;
using game::SmokeEffectSpawner;
using game::SmokePool;

namespace {

class SmokeSpawnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        pool = MakeSmokePool(world, {.estimatedSize = 4, .lifeTime = 0.5f});
        car = world.CreateGameObject("car");
        car->transform()->SetPosition({10, 20, 3});
        GameObject* exhaust = world.CreateGameObject("exhaust", car->transform());
        spawner = exhaust->AddComponent<SmokeEffectSpawner>([&](SmokeEffectSpawner& s) {
            s.thisTransform = exhaust->transform();
            s.smokePool = pool.Get();
            s.smokeEffectCoolDown = 0.5f;
            s.randomSpawnCircleRadius = radius;
        });
        engine.Frame(1.0 / 60.0); // the pool fills
    }
    // Game time set directly, so the cool-down boundaries are exact.
    void SpawnAt(double gameTime, float size = 1.0f) {
        engine.GetTime().gameTime = gameTime;
        spawner->SpawnEffect(size);
    }
    int PuffsOn() const {
        int n = 0;
        // createdEffects is searched rather than effectQueue, because a puff in use is not in the
        // queue.
        for (const auto& e : pool->createdEffects)
            if (e->IsEnabled()) ++n;
        return n;
    }
    // Zero puts a puff exactly on the exhaust, so positions can be compared without a tolerance.
    float radius = 0.0f;
    Engine engine;
    World& world = engine.GetWorld();
    Ref<SmokePool> pool;
    Ref<GameObject> car;
    Ref<SmokeEffectSpawner> spawner;
};

TEST_F(SmokeSpawnerTest, TheCoolDownDecidesWhichCallsGiveAPuff) {
    struct Case {
        const char* name;
        std::vector<double> callTimes;
        int puffs;
    };
    // A puff moves nextSpawnTime to the call time plus 0.5, and a later call must be strictly
    // greater. Calls at 0.5 and 1.0 give one puff, since 1.0 > 1.0 is false; 1.0001 passes. These
    // halves are exact in binary, so rounding cannot blur the boundary.
    const std::vector<Case> cases{
        {"first call after start", {0.25}, 1},
        {"two calls within the cool-down", {0.25, 0.5}, 1},
        {"a call exactly at nextSpawnTime", {0.5, 1.0}, 1},
        {"a call just after nextSpawnTime", {0.5, 1.0001}, 2},
        {"a call at game time 0 is not after nextSpawnTime 0", {0.0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Game time jumps back between cases; a leftover 0.75 from the first would refuse the call
        // at 0.25 in the second.
        spawner->nextSpawnTime = 0.0f;
        pool->SavePool(); // every puff back in the queue
        for (double t : c.callTimes) SpawnAt(t);
        EXPECT_EQ(PuffsOn(), c.puffs);
    }
}

TEST_F(SmokeSpawnerTest, APuffIsPlacedSizedAndSwitchedOnAtTheCreationDepth) {
    car->transform()->SetPosition({-4, 7, -2}); // z moved after the spawner was made
    SpawnAt(1.0, 2.5f);
    SmokeEffect* puff = pool->createdEffects[0].Get();
    ASSERT_TRUE(puff->IsEnabled());
    EXPECT_EQ(puff->transform()->Parent(), nullptr); // stays behind while the car drives on
    // x and y follow the car to its new place, while z stays at the 3 it had when the spawner was
    // made.
    EXPECT_EQ(puff->transform()->Position(), (Vector3{-4, 7, 3}));
    EXPECT_EQ(spawner->spawnPosition, (Vector3{-4, 7, 3}));
    EXPECT_EQ(puff->transform()->Rotation(), Quaternion::Identity());
    EXPECT_EQ(puff->transform()->LocalScale(), (Vector3{2.5f, 2.5f, 1}));
    EXPECT_FLOAT_EQ(spawner->nextSpawnTime, 1.5f);

    // Its sprite shows and its animation plays from the designer's start point.
    auto* renderer = puff->GetComponent<SpriteRenderer>();
    auto* animator = puff->GetComponent<Animator>();
    EXPECT_TRUE(renderer->IsEnabled());
    EXPECT_EQ(animator->CurrentStateHash(0), Animator::StringToHash("puff"));
    EXPECT_EQ(animator->CurrentFrame(0), 1); // 0.25 of four frames
    EXPECT_EQ(renderer->sprite, puff->animator->clips->GetState(0).frames[1]);
}

TEST_F(SmokeSpawnerTest, PuffsLandInsideTheSpawnCircle) {
    spawner->randomSpawnCircleRadius = 1.5f;
    // Growing by 4 from 4 reaches 40 with no puff left over, which matters because the loop below
    // reads every created puff without asking whether it is on.
    pool->growPoolStep = 4;
    for (int i = 1; i <= 40; ++i) SpawnAt(i * 1.0);
    ASSERT_EQ(PuffsOn(), 40);
    float farthest = 0.0f;
    for (const auto& e : pool->createdEffects) {
        const Vector3 p = e->transform()->Position();
        EXPECT_EQ(p.z, 3.0f);
        farthest = std::max(farthest, Vector2::Distance(p.XY(), {10, 20}));
    }
    EXPECT_LE(farthest, 1.5f + 1e-4f);
    EXPECT_GT(farthest, 0.5f); // the offset is really drawn
}

TEST_F(SmokeSpawnerTest, APuffEndsByItselfAndReturnsOnceEvenWhenGatheredFirst) {
    SpawnAt(1.0, 3.0f);
    SmokeEffect* puff = pool->createdEffects[0].Get();
    // Gathered before a scene change while on...
    pool->SavePool();
    EXPECT_FALSE(puff->IsEnabled());
    EXPECT_FALSE(puff->GetComponent<SpriteRenderer>()->IsEnabled());
    EXPECT_EQ(puff->transform()->LocalScale(), (Vector3{1, 1, 1}));
    // ...and then its own life ends it again.
    puff->DoOnDisable();
    EXPECT_EQ(pool->effectQueue.CountOf(puff), 1);
    EXPECT_EQ(pool->availableCount, 4);

    // A second puff lives out its half second of game time and hands itself back.
    SpawnAt(2.0);
    SmokeEffect* second = pool->createdEffects[1].Get();
    ASSERT_TRUE(second->IsEnabled());
    // 29 frames are about 0.483 s, short of the 0.5 s life; three more make about 0.533 s. The
    // margin on both sides keeps rounding of the frame time out of the result.
    for (int i = 0; i < 29; ++i) engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(second->IsEnabled());
    for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(second->IsEnabled());
    EXPECT_EQ(pool->effectQueue.CountOf(second), 1);
    EXPECT_EQ(pool->availableCount, 4);
}

TEST_F(SmokeSpawnerTest, WithoutAPoolTheSpawnerDoesNothing) {
    spawner->smokePool = nullptr;
    SpawnAt(1.0);
    EXPECT_EQ(PuffsOn(), 0);
}

} // namespace
