/*
 * Checks how a ParticleSystem emits, moves, ages and stops its particles. Make builds an emitter
 * that waits to be started, with a lifetime of 0.5 s and a speed of 2, and each test overrides
 * what it needs. Particles come either from Emit, at once, or from Play, at the emission rate as
 * time passes. Where time matters, tests mostly step Simulate by hand, so that expected counts and
 * positions follow from simple arithmetic.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/app/Engine.h"
#include "platform/render/ParticleSystem.h"

using namespace platform;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystem* Make(int capacity, float rate, bool looping = true) {
        return world.CreateGameObject("emitter")->AddComponent<ParticleSystem>([&](ParticleSystem& p) {
            p.maxParticles = capacity;
            p.emissionRate = rate;
            p.looping = looping;
            // Cleared inside the callback because a system with default settings is already
            // playing when AddComponent returns.
            p.playOnAwake = false;
            p.startLifetime = 0.5f;
            p.startSpeed = 2.0f;
            p.duration = 1.0f;
        });
    }
    Engine engine;
    World& world = engine.GetWorld();
};

TEST_F(ParticleSystemTest, ABurstEmitsWhatFitsAndNeverGrowsPastTheCapacity) {
    struct Case {
        int capacity;
        int burst;
        int fitted;
    };
    for (Case c : {Case{10, 4, 4}, Case{10, 10, 10}, Case{10, 25, 10}, Case{0, 3, 0}, Case{5, -2, 0}}) {
        SCOPED_TRACE(std::to_string(c.burst) + " into " + std::to_string(c.capacity));
        ParticleSystem* ps = Make(c.capacity, 0.0f);
        EXPECT_EQ(ps->Emit(c.burst), c.fitted);
        EXPECT_EQ(ps->ParticleCount(), c.fitted);
        // A second burst gets only the room that is left: with 4 of 10 places taken, another 4
        // fit, while a full pool takes none. A negative burst counts as 0 and removes nothing.
        EXPECT_EQ(ps->Emit(c.burst), std::min(std::max(c.burst, 0), c.capacity - c.fitted));
        EXPECT_LE(ps->ParticleCount(), c.capacity);
        EXPECT_EQ(ps->Capacity(), c.capacity);
    }
}

TEST_F(ParticleSystemTest, ContinuousEmissionFillsTheFixedPoolWithoutReallocating) {
    // One second at 1000 per second asks for far more than the 8 places, so the pool stays under
    // pressure.
    ParticleSystem* ps = Make(8, 1000.0f);
    // Long enough that no particle dies during the test and frees its place.
    ps->startLifetime = 100.0f;
    ps->Play();
    const ParticleSystem::Particle* storage = nullptr;
    for (int i = 0; i < 60; ++i) {
        engine.Frame(1.0 / 60.0);
        // The address is taken once the first particle exists; storage that grew later would move
        // and fail the comparison at the end.
        if (!storage && ps->ParticleCount() > 0) storage = ps->Particles().data();
        EXPECT_LE(ps->ParticleCount(), 8);
    }
    EXPECT_EQ(ps->ParticleCount(), 8);
    EXPECT_EQ(ps->Particles().data(), storage); // the pool was reserved once, never grown
}

TEST_F(ParticleSystemTest, ParticlesMoveAndDieAfterTheirLifetime) {
    ParticleSystem* ps = Make(10, 0.0f);
    ps->spreadAngle = 0.0f; // straight along the emitter's up direction
    ps->transform()->SetPosition({5, 0, 0});
    ps->Emit(3);
    ps->Simulate(0.25f);
    ASSERT_EQ(ps->ParticleCount(), 3);
    for (const auto& p : ps->Particles()) {
        EXPECT_NEAR(p.position.x, 5.0f, 1e-5f);
        EXPECT_NEAR(p.position.y, 0.5f, 1e-5f); // 2 units per second for a quarter second
        EXPECT_FLOAT_EQ(p.age, 0.25f);
    }
    // 0.45 s in total, still short of the 0.5 s lifetime.
    ps->Simulate(0.2f);
    EXPECT_EQ(ps->ParticleCount(), 3);
    ps->Simulate(0.05f); // 0.5 s: the lifetime is over
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, EmissionRateGravityAndDrag) {
    ParticleSystem* ps = Make(100, 10.0f);
    ps->startLifetime = 10.0f;
    ps->Play();
    // Each step earns only half a particle, so the fraction must be carried over to the next step;
    // dropping it would emit nothing at all.
    for (int i = 0; i < 10; ++i) ps->Simulate(0.05f); // half a second at 10 per second
    EXPECT_EQ(ps->ParticleCount(), 5);

    ParticleSystem* falling = Make(1, 0.0f);
    falling->startSpeed = 0.0f;
    falling->gravity = {0, -10, 0};
    // Over a step of 0.1 s the drag factor is 1 - 0.5 * 0.1 = 0.95. It applies after gravity,
    // giving -1 * 0.95; the other order would leave -1.
    falling->drag = 0.5f;
    falling->Emit(1);
    falling->Simulate(0.1f);
    // Gravity adds 1 unit per second, drag keeps 95 % of it.
    EXPECT_NEAR(falling->Particles()[0].velocity.y, -0.95f, 1e-5f);
}

TEST_F(ParticleSystemTest, AOneShotSystemStopsEmittingAfterItsDurationAndPlaysUntilItsParticlesDie) {
    ParticleSystem* ps = Make(100, 20.0f, false);
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    for (int i = 0; i < 30; ++i) ps->Simulate(0.05f); // 1.5 s: emission over after 1 s
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_FALSE(ps->IsPlaying()); // the last particles, born by 1 s, died by 1.5 s
    // Play starts a finished one-shot system afresh: 0.1 s at 20 per second gives 2 particles.
    ps->Play();
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 2);
}

TEST_F(ParticleSystemTest, StopLetsParticlesPlayOutAndClearRemovesThem) {
    ParticleSystem* ps = Make(100, 20.0f);
    ps->Play();
    ps->Simulate(0.25f);
    const int alive = ps->ParticleCount();
    ASSERT_GT(alive, 0);
    ps->Stop();
    // After Stop the system no longer counts as playing even though particles are alive, unlike a
    // one-shot system that runs out by itself.
    EXPECT_FALSE(ps->IsPlaying());
    // The oldest particles are at most 0.35 s old after this step, so none has reached its 0.5 s
    // lifetime yet.
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->ParticleCount(), alive); // none new, the old ones live on
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->ParticleCount(), 0);

    ps->Play();
    ps->Simulate(0.25f);
    // Passing true also removes the living particles at once.
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayOnAwakePlaysEachTimeItIsSwitchedOn) {
    GameObject* go = world.CreateGameObject("dust");
    auto* ps = go->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->IsPlaying());
    go->SetActive(false);
    // Stopped and cleared while inactive, so that playing again can only come from the object
    // being switched back on.
    ps->Stop(true);
    go->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowEachParticlesLifeAndJitterOnlyCutsTheStart) {
    ParticleSystem* p = Make(8, 0.0f, false);
    p->startColor = Color(1, 0.5f, 0, 1);
    p->colorOverLifetime = true;
    p->endColor = Color(1, 0.5f, 0, 0);
    p->startSize = 2.0f;
    p->endSizeMultiplier = 3.0f;
    p->startLifetime = 1.0f;
    p->Emit(1);
    p->Simulate(0.25f);
    ASSERT_EQ(p->ParticleCount(), 1);
    EXPECT_NEAR(p->Particles()[0].color.a, 0.75f, 1e-5f);
    // The size factor runs from 1 at birth to 3 at death: a quarter of the way it is 1 + 0.25 * 2
    // = 1.5, and at three quarters it is 2.5.
    EXPECT_NEAR(p->Particles()[0].size, 2.0f * 1.5f, 1e-5f);
    p->Simulate(0.5f);
    EXPECT_NEAR(p->Particles()[0].color.a, 0.25f, 1e-5f);
    EXPECT_NEAR(p->Particles()[0].size, 2.0f * 2.5f, 1e-5f);

    ParticleSystem* ragged = Make(64, 0.0f, false);
    ragged->startSpeed = 4.0f;
    ragged->startSize = 1.0f;
    // Jitter only reduces the start value: 0.5 allows speeds from 2 to 4, and 0.25 allows sizes
    // from 0.75 to 1.
    ragged->speedJitter = 0.5f;
    ragged->sizeJitter = 0.25f;
    ragged->Emit(64);
    // Each starts at the opposite end of the allowed range, so the first particle already replaces
    // or matches it. The values are read right after Emit, before any simulation step could change
    // them.
    float slowest = 4.0f, fastest = 0.0f;
    for (const ParticleSystem::Particle& q : ragged->Particles()) {
        const float speed = q.velocity.Magnitude();
        slowest = std::min(slowest, speed);
        fastest = std::max(fastest, speed);
        EXPECT_GE(q.size, 0.75f - 1e-5f);
        EXPECT_LE(q.size, 1.0f + 1e-5f);
    }
    EXPECT_GE(slowest, 2.0f - 1e-4f);
    EXPECT_LE(fastest, 4.0f + 1e-4f);
    EXPECT_GT(fastest - slowest, 1.0f); // they do differ
}

} // namespace
