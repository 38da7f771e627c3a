/*
 * Drives an engine frame by frame and checks when routines resume, how their waits follow game
 * time and real time, and what ends them early. Routines and the Waiter component append to the
 * shared steps list or raise an int through a pointer, which the tests compare after a chosen
 * number of frames. The fixture empties the list before each test because it is a global that
 * outlives the engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/scene/Component.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {

std::vector<std::string> steps;

struct Waiter : Component {
    void Update() override { steps.push_back("Update"); }
    void LateUpdate() override { steps.push_back("LateUpdate"); }
};

Routine FrameAndEnd() {
    steps.push_back("first step");
    co_await NextFrame{};
    steps.push_back("next frame");
    co_await EndOfFrame{};
    steps.push_back("end of frame");
}

Routine GameWait(double seconds, int* done) {
    co_await WaitForSeconds{seconds};
    ++*done;
}

Routine RealWait(double seconds, int* done) {
    co_await WaitForSecondsRealtime{seconds};
    ++*done;
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { steps.clear(); }
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    Engine engine;
    // Bound from engine, so it has to be declared after it.
    World& world = engine.GetWorld();
};

TEST_F(RoutineTest, FirstStepRunsAtOnceThenNextFrameThenEndOfFrame) {
    world.CreateGameObject("w")->AddComponent<Waiter>();
    engine.Frame(0.016);
    steps.clear();
    auto* c = world.FindObjectOfType<Waiter>();
    c->StartRoutine(FrameAndEnd());
    EXPECT_EQ(steps, (std::vector<std::string>{"first step"}));
    steps.clear();
    engine.Frame(0.016);
    EXPECT_EQ(steps, (std::vector<std::string>{"Update", "next frame", "LateUpdate", "end of frame"}));
}

TEST_F(RoutineTest, GameTimeWaitsFreezeAtTimeScaleZeroRealTimeWaitsDoNot) {
    int gameDone = 0, realDone = 0;
    world.Routines().Start(GameWait(0.25, &gameDone));
    world.Routines().Start(RealWait(0.25, &realDone));
    Time::SetTimeScale(0.0f);
    Frames(5); // 0.5 s of real time, no game time
    EXPECT_EQ(gameDone, 0);
    EXPECT_EQ(realDone, 1);
    Time::SetTimeScale(1.0f);
    // Two frames give 0.2 s, short of 0.25; the third reaches 0.3 and lets the wait finish.
    Frames(2);
    EXPECT_EQ(gameDone, 0); // 0.2 s of game time so far
    Frames(1);
    EXPECT_EQ(gameDone, 1);
}

TEST_F(RoutineTest, StoppingIsIdempotentAndOwnerDeathStopsTheRoutine) {
    int done = 0;
    RoutineHandle h = world.Routines().Start(GameWait(0.1, &done));
    EXPECT_TRUE(world.Routines().IsRunning(h));
    world.Routines().Stop(h);
    world.Routines().Stop(h);
    EXPECT_FALSE(world.Routines().IsRunning(h));
    // 0.3 s is well past the 0.1 s wait, so a routine still alive would have counted.
    Frames(3);
    EXPECT_EQ(done, 0);

    auto* owner = world.CreateGameObject("o")->AddComponent<Waiter>();
    RoutineHandle owned = owner->StartRoutine(GameWait(0.1, &done));
    world.DestroyImmediate(owner->gameObject());
    Frames(3);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(world.Routines().IsRunning(owned));
}

// The handle comes in by pointer because Start has not yet returned it when the routine is
// created. Waiting a frame before reading *self lets the caller store it first.
Routine StopsItself(RoutineRunner* runner, RoutineHandle* self, int* after) {
    co_await NextFrame{};
    runner->Stop(*self);
    co_await NextFrame{};
    ++*after;
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
    int after = 0;
    RoutineHandle h;
    h = world.Routines().Start(StopsItself(&world.Routines(), &h, &after));
    Frames(4);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(world.Routines().Count(), 0u);
}

} // namespace
