/*
 * Runs each kind of effect through a real Engine and reads back what it did to its object: the
 * scale, the recorded forces, the particle system, the sprite or the switched target. Effects get
 * their fields in the AddComponent callback, are switched on with DoOnEnable, and then either live
 * through engine frames or are switched off with DoOnDisable. The random draws behind the forces
 * come from one shared generator, so tests that use it seed it first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/effects/AddForceEffect.h"
#include "game/effects/EffectRandom.h"
#include "game/effects/EffectTestKit.h"
#include "game/effects/ForceReceiver3D.h"
#include "game/effects/ParticleEffect.h"
#include "game/effects/ScaleEffect.h"
#include "game/effects/SpriteAnimationEffect.h"
#include "game/effects/TriggerEffect.h"
#include "platform/app/Engine.h"
#include "platform/render/ParticleSystem.h"

using namespace platform;
using game::ScaleEffect;

namespace {

class EffectKindsTest : public ::testing::Test {
protected:
    Engine engine;
    // Refers into engine, so engine has to be declared above it: members are built in the order of
    // declaration.
    World& world = engine.GetWorld();
};

// --- ScaleEffect ----------------------------------------------------------------------------------

ScaleEffect* MakeScale(World& world, Vector3 start, Vector3 end, float speed) {
    GameObject* go = world.CreateGameObject("growing ring");
    // Set before the component is added, because the effect takes its startScale from the object
    // when it is created.
    go->transform()->SetLocalScale(start);
    return go->AddComponent<ScaleEffect>([&](ScaleEffect& e) {
        e.endScale = end;
        e.scaleSpeed = speed;
    });
}

// From (1,1,1) to (2,2,2) the distance is the root of 3, about 1.732. At speed 1 that takes about
// 1.73 seconds, or 104 frames of 1/60, with each axis growing by roughly 0.0096 a frame.
TEST_F(EffectKindsTest, ScaleGrowsForAboutTheRootOfThreeSecondsAndKeepsTheLastScaleShort) {
    ScaleEffect* e = MakeScale(world, {1, 1, 1}, {2, 2, 2}, 1.0f);
    EXPECT_EQ(e->startScale, (Vector3{1, 1, 1}));
    e->DoOnEnable();
    const double dt = 1.0 / 60.0;
    Vector3 previous = e->transform()->LocalScale();
    int frames = 0;
    // Reads the scale ahead of every frame, so after the loop previous holds the scale from before
    // the frame that cleared isScaling. The cap of 1000 ends the loop even if the scaling never
    // stops.
    while (e->isScaling && frames < 1000) {
        previous = e->transform()->LocalScale();
        engine.Frame(dt);
        ++frames;
    }
    EXPECT_NEAR(frames * dt, std::sqrt(3.0), 1.5 * dt);
    const Vector3 last = e->transform()->LocalScale();
    EXPECT_EQ(last, previous); // the frame that reached the end changed nothing
    EXPECT_LT(last.Magnitude(), Vector3(2, 2, 2).Magnitude());
    // The step that would pass the end is dropped rather than clamped, so the scale rests a little
    // below 2, here above 1.975.
    EXPECT_GT(last.x, 2.0f - 1.5f / 60.0f);
    EXPECT_NEAR(last.x, last.y, 1e-6f);
    EXPECT_TRUE(e->IsEnabled()); // it stops growing but stays on

    // Switching it on again starts over from the scale it was made with.
    e->DoOnEnable();
    EXPECT_EQ(e->transform()->LocalScale(), (Vector3{1, 1, 1}));
    EXPECT_TRUE(e->isScaling);
    engine.Frame(dt);
    EXPECT_GT(e->transform()->LocalScale().x, 1.0f);

    e->DoOnDisable();
    EXPECT_FALSE(e->isScaling);
    EXPECT_FALSE(e->gameObject()->ActiveSelf());
}

// The start has length 1.732. The ends have lengths 0.866 and about 1.237, so both count as
// reached on the first frame, although the second has a larger x than the start.
TEST_F(EffectKindsTest, ScaleComparesLengthsSoAnEndNoLongerThanTheStartStopsAtOnce) {
    struct Case {
        const char* name;
        Vector3 end;
    };
    for (Case c :
         {Case{"shorter", {0.5f, 0.5f, 0.5f}}, Case{"shorter, other direction", {1.2f, 0.0f, 0.3f}}}) {
        SCOPED_TRACE(c.name);
        ScaleEffect* e = MakeScale(world, {1, 1, 1}, c.end, 1.0f);
        e->DoOnEnable();
        engine.Frame(1.0 / 60.0);
        EXPECT_FALSE(e->isScaling);
        EXPECT_EQ(e->transform()->LocalScale(), (Vector3{1, 1, 1}));
    }
}

// --- AddForceEffect -------------------------------------------------------------------------------

struct RecordingBody : game::ForceReceiver3D {
    // One entry per call, so the sizes also tell how often the effect pushed.
    std::vector<Vector3> forces;
    std::vector<Vector3> torques;
    void AddForce(Vector3 f) override { forces.push_back(f); }
    void AddTorque(Vector3 t) override { torques.push_back(t); }
};

TEST_F(EffectKindsTest, AddForcePushesAlongTheRightDirectionAndSpinsWithinTheRange) {
    game::EffectRandom::Seed(7);
    struct Case {
        float min, max;
    };
    // Equal bounds, a normal range and a range given the wrong way round. The last must still draw
    // between 1 and 4, which is why lo and hi are sorted below.
    for (Case c : {Case{3.0f, 3.0f}, Case{1.0f, 4.0f}, Case{4.0f, 1.0f}}) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        GameObject* go = world.CreateGameObject("loose wheel");
        go->transform()->SetRotation(Quaternion::FromZAngle(90)); // right points up the screen
        auto* body = go->AddComponent<RecordingBody>();
        auto* e = go->AddComponent<game::AddForceEffect>([&](game::AddForceEffect& fx) {
            fx.staysOnParent = true;
            fx.thisRigidbody = body;
            fx.forceMin = c.min;
            fx.forceMax = c.max;
        });
        const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        // Each switch-on must give exactly one force and one torque, and switching off must add
        // none: 20 rounds, 20 entries in each list.
        for (int i = 0; i < 20; ++i) {
            e->DoOnEnable();
            EXPECT_TRUE(e->IsEnabled());
            e->DoOnDisable();
        }
        // Asserted, not just expected, because the loop below indexes both lists up to 19.
        ASSERT_EQ(body->forces.size(), 20u);
        ASSERT_EQ(body->torques.size(), 20u);
        for (size_t i = 0; i < 20; ++i) {
            const Vector3 f = body->forces[i];
            EXPECT_NEAR(f.x, 0.0f, 1e-5f);
            EXPECT_NEAR(f.z, 0.0f, 1e-5f);
            EXPECT_GE(f.y, lo - 1e-5f);
            EXPECT_LE(f.y, hi + 1e-5f);
            // Only the upper bound holds for the spin: a torque shorter than lo is accepted.
            EXPECT_LE(body->torques[i].Magnitude(), hi + 1e-5f);
        }
    }
}

TEST(EffectRandomDraws, StayInsideTheirShapesAndRepeatWithTheSeed) {
    game::EffectRandom::Seed(42);
    std::vector<float> first;
    for (int i = 0; i < 200; ++i) {
        EXPECT_LE(game::EffectRandom::InsideUnitCircle().SqrMagnitude(), 1.0f);
        EXPECT_LE(game::EffectRandom::InsideUnitSphere().SqrMagnitude(), 1.0f);
        const float r = game::EffectRandom::Range(-2.0f, 5.0f);
        EXPECT_GE(r, -2.0f);
        EXPECT_LT(r, 5.0f);
        first.push_back(r);
    }
    // With equal bounds the result is the bound itself, although the upper end is otherwise
    // excluded.
    EXPECT_EQ(game::EffectRandom::Range(3.0f, 3.0f), 3.0f);
    game::EffectRandom::Seed(42);
    for (int i = 0; i < 200; ++i) {
        // The results are ignored, but the draws must stay: they advance the same generator, and
        // without them the Range values would no longer line up with the first pass.
        game::EffectRandom::InsideUnitCircle();
        game::EffectRandom::InsideUnitSphere();
        EXPECT_EQ(game::EffectRandom::Range(-2.0f, 5.0f), first[i]);
    }
}

// --- ParticleEffect, animation effects, TriggerEffect -------------------------------------------

TEST_F(EffectKindsTest, ParticleEffectPlaysItsSystemAndEndsAfterItsLife) {
    GameObject* go = world.CreateGameObject("sparks");
    auto* ps = go->AddComponent<ParticleSystem>([](ParticleSystem& p) {
        // Keeps the system silent on its own, so that playing can only come from DoOnEnable.
        p.playOnAwake = false;
        p.looping = false;
        p.emissionRate = 0.0f;
    });
    auto* e = go->AddComponent<game::ParticleEffect>([&](game::ParticleEffect& fx) {
        fx.staysOnParent = true;
        fx.thisParticleSystem = ps;
        fx.maxLifeTime = 0.05f;
    });
    EXPECT_FALSE(ps->IsPlaying());
    e->DoOnEnable();
    EXPECT_TRUE(ps->IsPlaying());
    // A life of 0.05 is three frames of 1/60, and equal is not over, so the switch-off may need a
    // fourth frame. The loop leaves as soon as it happens.
    for (int i = 0; i < 4 && e->IsEnabled(); ++i) engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(e->IsEnabled());
    EXPECT_FALSE(go->ActiveSelf());
}

TEST_F(EffectKindsTest, SpriteAnimationEffectShowsItsSpriteOnlyWhileOn) {
    GameObject* go = world.CreateGameObject("spark animation");
    auto* renderer = go->AddComponent<SpriteRenderer>();
    auto* animator = go->AddComponent<Animator>([](Animator& a) { a.clips = effects_test::PuffClips(); });
    auto* e = go->AddComponent<game::SpriteAnimationEffect>([&](game::SpriteAnimationEffect& fx) {
        fx.staysOnParent = true;
        fx.animator = animator;
        fx.spriteRenderer = renderer;
        fx.animationName = "puff";
        fx.animationLayer = 0;
        fx.normalizedtime = 0.5f;
        fx.maxLifeTime = 10.0f;
    });
    renderer->SetEnabled(false);
    e->DoOnEnable();
    EXPECT_TRUE(renderer->IsEnabled());
    // The clip has four frames, so a normalized time of 0.5 starts at 0.5 x 4 = frame 2. No engine
    // frame has run: the animator is already there when DoOnEnable returns.
    EXPECT_EQ(animator->CurrentFrame(0), 2);
    EXPECT_TRUE(renderer->IsVisible());
    e->DoOnDisable();
    EXPECT_FALSE(renderer->IsEnabled());
    EXPECT_FALSE(go->ActiveSelf());
}

TEST_F(EffectKindsTest, TriggerEffectSwitchesItsEffectOnEachTimeItIsSwitchedOn) {
    GameObject* target = world.CreateGameObject("dust");
    auto* effect = target->AddComponent<game::Effect>();
    GameObject* carrier = world.CreateGameObject("ramp");
    // Switched off before the trigger is added; on an active object the trigger would fire at once
    // and the check below would find the effect already on.
    carrier->SetActive(false);
    auto* trigger =
        carrier->AddComponent<game::TriggerEffect>([&](game::TriggerEffect& t) { t.effect = effect; });
    EXPECT_FALSE(effect->IsEnabled());

    carrier->SetActive(true); // object on
    EXPECT_TRUE(effect->IsEnabled());
    effect->DoOnDisable();
    // The object stays active here, so this covers the component's own switch apart from the
    // object's.
    trigger->SetEnabled(false);
    trigger->SetEnabled(true); // component on
    EXPECT_TRUE(effect->IsEnabled());

    // No expectation follows: the test passes if switching on with a null effect returns normally.
    trigger->effect = nullptr; // nothing to switch: nothing happens
    trigger->SetEnabled(false);
    trigger->SetEnabled(true);
}

} // namespace
