/*
 * Runs a TweenSystem inside an engine and checks value tweens and path motion by stepping frames
 * of 0.1 s. A value tween reads and writes a local variable through two callbacks and reports its
 * end through a third, so each test watches the variable and a completion count.
 */
#include <gtest/gtest.h>

#include "platform/app/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenSystem.h"

using namespace platform;

namespace {

class TweenSystemTest : public ::testing::Test {
protected:
    // The engine takes over the system; tweens is a plain pointer that is good for as long as
    // engine lives.
    void SetUp() override { tweens = engine.AddSystem(std::make_unique<TweenSystem>()); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.1);
    }
    Engine engine;
    TweenSystem* tweens = nullptr;
};

TEST_F(TweenSystemTest, FloatTweenEasesToItsEndOnGameTimeAndCompletesOnce) {
    float value = 10.0f;
    int completions = 0;
    tweens->To(
        nullptr, [&] { return value; }, [&](float v) { value = v; }, 20.0f, 1.0f, Ease::Type::Linear,
        [&] { ++completions; });
    // Half of the 1 s duration, so a linear tween from 10 to 20 stands at 15.
    Frames(5);
    EXPECT_NEAR(value, 15.0f, 1e-3f);
    Time::SetTimeScale(0.0f);
    Frames(5);
    EXPECT_NEAR(value, 15.0f, 1e-3f); // frozen while paused
    Time::SetTimeScale(1.0f);
    // Five frames complete the second; the sixth covers rounding in the summed 0.1 s steps.
    Frames(6);
    EXPECT_FLOAT_EQ(value, 20.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens->ActiveCount(), 0u);
}

TEST_F(TweenSystemTest, KillStopsWithoutCompletingUnlessAsked) {
    float value = 0.0f;
    int completions = 0;
    auto h = tweens->To(
        nullptr, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f, Ease::Type::OutCubic,
        [&] { ++completions; });
    Frames(2);
    const float reached = value;
    tweens->Kill(h);
    // Two seconds, twice the duration, so a tween that survived the kill would have reached 1.
    Frames(20);
    EXPECT_FLOAT_EQ(value, reached);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tweens->IsActive(h));

    auto h2 = tweens->To(
        nullptr, [&] { return value; }, [&](float v) { value = v; }, 5.0f, 1.0f, Ease::Type::Linear,
        [&] { ++completions; });
    // Killing with true writes the end value and calls the completion at once, with no frame in
    // between.
    tweens->Kill(h2, true);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenSystemTest, PathMotionLapsForEverAndTurnsAlongThePath) {
    Transform* t = engine.GetWorld().CreateGameObject("truck target")->transform();
    PathMotionDef def;
    // The origin is not listed: the path begins where the transform stands, which closes these
    // three corners into a square.
    def.waypoints = {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    def.type = PathSpline::Type::Linear;
    def.lapDuration = 4.0f;
    def.lookAhead = true;
    tweens->Path(t, def);
    Frames(20); // exactly half a lap: the eased fraction is 0.5, the opposite corner
    EXPECT_NEAR(t->Position().x, 10.0f, 1e-2f);
    EXPECT_NEAR(t->Position().y, 10.0f, 1e-2f);
    Frames(20); // a whole lap: back at the start
    EXPECT_NEAR(t->Position().x, 0.0f, 1e-2f);
    EXPECT_NEAR(t->Position().y, 0.0f, 1e-2f);
    Frames(5); // on the first edge, heading +x: the local -y axis points along +x
    Vector3 forward = t->Rotation().Rotate({0, -1, 0});
    EXPECT_NEAR(forward.x, 1.0f, 1e-3f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-3f);
}

TEST_F(TweenSystemTest, TweenOfADestroyedOwnerEndsSilently) {
    GameObject* go = engine.GetWorld().CreateGameObject("owner");
    float value = 0.0f;
    int completions = 0;
    tweens->To(
        go, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f, Ease::Type::Linear,
        [&] { ++completions; });
    // Destroyed before the first frame, so neither the setter nor the completion may run
    // afterwards.
    engine.GetWorld().DestroyImmediate(go);
    Frames(20);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_EQ(completions, 0);
}

} // namespace
