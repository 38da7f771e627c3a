/*
 * Checks how FollowRig trails its target: the rig rests while the target is inside a rectangular
 * dead zone, and otherwise eases towards the point that puts the target back on the zone's edge.
 * Most tests place rig and target, step engine frames, then read the rig's position, goalPosition,
 * smoothTime and followVelocity. Damp1D serves as an independent reference for the easing,
 * carrying position and velocity from step to step as the rig does. The last test calls the static
 * SmoothDamp directly, without an engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "game/camera/FollowRig.h"
#include "platform/app/Engine.h"
#include "platform/core/Event.h"
#include "platform/time/Time.h"

using namespace platform;
using game::FollowRig;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The smoothing step written out on its own in double precision, to check the rig against.
struct Damp1D {
    double position = 0.0;
    double velocity = 0.0;
    void Step(double goal, double smoothTime, double dt) {
        // The floor keeps a zero smoothTime from dividing by zero.
        const double omega = 2.0 / std::max(0.0001, smoothTime);
        const double x = omega * dt;
        const double k = 1.0 / (1.0 + x + 0.48 * x * x + 0.235 * x * x * x);
        const double change = position - goal;
        const double temp = (velocity + omega * change) * dt;
        velocity = (velocity - omega * temp) * k;
        double next = goal + (change + temp) * k;
        // Both factors share a sign only when next lies beyond the goal. From 0 towards 1, a next
        // of 1.2 gives 1 * 0.2 > 0, so the step ends on the goal with no speed left.
        if ((goal - position) * (next - goal) > 0.0) {
            next = goal;
            velocity = 0.0;
        }
        position = next;
    }
};

// A rig at the origin with the default designer values, a target, play running.
class FollowRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* rigObject = world.CreateGameObject("rig");
        rig = rigObject->AddComponent<FollowRig>(
            [&](FollowRig& f) { f.thisTransform = rigObject->transform(); });
        target = world.CreateGameObject("car")->transform();
        rig->SetPlayer(target);
        rig->SetInRaceTrack(true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    // Clears the velocity as well, so speed from an earlier case can't leak into the next. A test
    // that wants a moving rig must set followVelocity after this call.
    void Place(Vector3 rigAt, Vector3 targetAt) {
        rig->ThisTransform()->SetPosition(rigAt);
        target->SetPosition(targetAt);
        rig->followVelocity = {};
    }
    Vector3 RigPosition() const { return rig->ThisTransform()->Position(); }

    Engine engine;
    World& world = engine.GetWorld();
    Ref<FollowRig> rig;
    Ref<Transform> target;
};

TEST_F(FollowRigTest, DeadZoneDecidesTheGoal) {
    struct Case {
        const char* what;
        Vector3 toTarget;
        Vector3 offset; // expected goal - rig; zero: the rig stays
    };
    // With bounds of 2 and 1.5, the goal offset is the part of the distance beyond the bound, per
    // axis: 5 - 2 = 3 to the right, and (-6 + 2, 3 - 1.5) = (-4, 1.5) for the last case. A target
    // exactly on an edge counts as inside.
    const Case cases[] = {
        {"inside", {1.9f, 1.4f}, {0, 0}},
        {"on the right and lower edges", {2.0f, -1.5f}, {0, 0}},
        {"on the left and upper edges", {-2.0f, 1.5f}, {0, 0}},
        {"right", {5, 0}, {3, 0}},
        {"left", {-5, 0}, {-3, 0}},
        {"above", {0, 4}, {0, 2.5f}},
        {"below", {0, -4}, {0, -2.5f}},
        {"right, vertically inside", {5, 1}, {3, 0}},
        {"left and above", {-6, 3}, {-4, 1.5f}},
    };
    // Away from the origin, so a goal stored as an offset instead of a world position would fail:
    // the "right" case expects x = 13, not 3.
    const Vector3 start{10, 20, 0};
    for (const Case& c : cases) {
        Place(start, start + c.toTarget);
        Frames(1);
        const Vector3 moved = RigPosition() - start;
        if (c.offset == Vector3{}) {
            EXPECT_EQ(RigPosition(), start) << c.what;
            continue;
        }
        EXPECT_NEAR(rig->goalPosition.x, start.x + c.offset.x, 1e-5f) << c.what;
        EXPECT_NEAR(rig->goalPosition.y, start.y + c.offset.y, 1e-5f) << c.what;
        EXPECT_EQ(rig->goalPosition.z, start.z) << c.what;
        // Part of the way towards the goal along each axis that needs it, nothing along the others.
        for (auto [step, off] : {std::pair{moved.x, c.offset.x}, std::pair{moved.y, c.offset.y}}) {
            if (off == 0.0f) {
                EXPECT_EQ(step, 0.0f) << c.what;
            } else {
                EXPECT_GT(step / off, 0.0f) << c.what;
                EXPECT_LT(step / off, 1.0f) << c.what;
            }
        }
        EXPECT_EQ(moved.z, 0.0f) << c.what;
    }
}

TEST_F(FollowRigTest, ApproachesTheDeadZoneEdgeWithDistanceDependentSmoothing) {
    // Target 5 to the right: the goal is 3 to the right, and stays there as the rig closes in.
    Place({0, 0, 0}, {5, 0, 0});
    Damp1D expected;
    const float dt = static_cast<float>(kFrame);
    for (int frame = 0; frame < 90; ++frame) {
        // Measured to the target at 5, not to the goal at 3, and from the position before the
        // step. Smoothing time thus grows from 0.2 / 5 = 0.04 at the start to 0.2 / 2 = 0.1 at the
        // goal, and the cap of 1 isn't reached.
        const double distance = 5.0 - expected.position;
        const double smoothTime = std::min(0.2 / distance, 1.0);
        // Within 1e-5 of the goal the reference takes no further step and keeps its position and
        // velocity, as is expected of the rig. This has to be decided before Step changes the
        // position.
        const bool stops = std::fabs(3.0 - expected.position) < 1e-5;
        Frames(1);
        // ASSERT ends the test at the first frame that diverges; later frames build on it and
        // would only repeat the failure.
        ASSERT_NEAR(rig->smoothTime, smoothTime, 1e-5) << "frame " << frame;
        if (!stops) expected.Step(3.0, smoothTime, dt);
        ASSERT_NEAR(RigPosition().x, expected.position, 1e-4) << "frame " << frame;
        ASSERT_NEAR(rig->followVelocity.x, expected.velocity, 1e-3) << "frame " << frame;
        ASSERT_LE(RigPosition().x, 3.0f) << "frame " << frame;
    }
    EXPECT_NEAR(RigPosition().x, 3.0f, 1e-4f);
    EXPECT_EQ(RigPosition().y, 0.0f);
}

TEST_F(FollowRigTest, SmoothingTimeShrinksWithTheThreeDimensionalDistance) {
    struct Case {
        const char* what;
        Vector3 rigAt, targetAt;
        float boundX, smoothSpeedMax;
        float smoothTime;
    };
    // The depth case has distance sqrt(25 + 100). In the near cases 0.2 / 0.1 = 2 exceeds the
    // limit, and boundX shrinks to 0.05 so that a target 0.1 away is still outside the zone. At
    // distance zero the limit applies, and smoothTime is refreshed although the rig has no need to
    // move.
    const Case cases[] = {
        {"far: 0.2 / 5", {0, 0, 0}, {5, 0, 0}, 2.0f, 1.0f, 0.04f},
        {"the rig's depth counts", {0, 0, -10}, {5, 0, 0}, 2.0f, 1.0f, 0.2f / std::sqrt(125.0f)},
        {"near: capped", {0, 0, 0}, {0.1f, 0, 0}, 0.05f, 1.0f, 1.0f},
        {"near: capped by the designer's limit", {0, 0, 0}, {0.1f, 0, 0}, 0.05f, 0.5f, 0.5f},
        {"on the target: the limit", {1, 1, 0}, {1, 1, 0}, 2.0f, 0.7f, 0.7f},
    };
    for (const Case& c : cases) {
        rig->boundX = c.boundX;
        rig->smoothSpeedMax = c.smoothSpeedMax;
        Place(c.rigAt, c.targetAt);
        Frames(1);
        EXPECT_NEAR(rig->smoothTime, c.smoothTime, 1e-6f) << c.what;
        EXPECT_EQ(RigPosition().z, c.rigAt.z) << c.what;
    }
}

TEST_F(FollowRigTest, MovesOnlyWhilePlayIsRunning) {
    Event<bool> onChangedToIngame;
    onChangedToIngame.Add(rig.Get(), &FollowRig::SetInRaceTrack);
    onChangedToIngame.Invoke(false);
    // Once play runs, the goal is (6, -4.5), so x must rise and y must fall.
    Place({0, 0, 0}, {8, -6, 0});
    Frames(10);
    EXPECT_EQ(RigPosition(), Vector3(0, 0, 0));

    onChangedToIngame.Invoke(true);
    Frames(10);
    const Vector3 running = RigPosition();
    EXPECT_GT(running.x, 0.0f);
    EXPECT_LT(running.y, 0.0f);

    onChangedToIngame.Invoke(false);
    Frames(10);
    EXPECT_EQ(RigPosition(), running);
}

TEST_F(FollowRigTest, FrozenClockHoldsTheRigAndItsMotion) {
    // A rig in motion far from its goal, frozen at several places: a zero-length step computed as
    // goal + (rig - goal) would move it by rounding at most of them.
    for (int i = 0; i < 8; ++i) {
        const Vector3 start{0.013f * static_cast<float>(i + 1), -0.031f * static_cast<float>(i + 1), 0};
        Place(start, start + Vector3{60, -45, 0});
        const Vector3 velocity{4, -3, 0};
        rig->followVelocity = velocity;

        // The scale is set through a static call, not on this engine. The checks below use EXPECT
        // so that the body carries on after a failure and still sets the scale back to 1.
        Time::SetTimeScale(0.0f);
        Frames(5);
        EXPECT_EQ(RigPosition(), start) << "start " << i;
        EXPECT_EQ(rig->followVelocity, velocity) << "start " << i;

        Time::SetTimeScale(1.0f);
        Frames(1);
        EXPECT_GT(RigPosition().x, start.x) << "start " << i;
    }
}

TEST_F(FollowRigTest, MissingTargetLeavesTheRigStill) {
    Place({1, 2, 0}, {30, 30, 0});
    rig->SetPlayer(nullptr);
    Frames(5);
    EXPECT_EQ(RigPosition(), Vector3(1, 2, 0));

    // Now the target goes away after it was set: the getter must report null for the destroyed
    // object, and the rig must not chase its last position.
    rig->SetTargetPlayer(target);
    world.DestroyImmediate(target->gameObject());
    Frames(5);
    EXPECT_EQ(rig->TargetPlayer(), nullptr);
    EXPECT_EQ(RigPosition(), Vector3(1, 2, 0));
}

TEST_F(FollowRigTest, NewTargetOrSwitchingOnStartsFromRest) {
    Place({0, 0, 0}, {9, 0, 0});
    Frames(3);
    // Makes sure there is motion to clear; otherwise the check after the switch would pass
    // trivially.
    ASSERT_NE(rig->followVelocity, Vector3{});
    rig->SetTargetPlayer(world.CreateGameObject("other car")->transform());
    EXPECT_EQ(rig->followVelocity, Vector3{});

    rig->SetPlayer(target);
    Frames(3);
    ASSERT_NE(rig->followVelocity, Vector3{});
    rig->SetEnabled(false);
    rig->SetEnabled(true);
    EXPECT_EQ(rig->followVelocity, Vector3{});
}

// Moves the target in the per-frame pass; made after the rig, so it runs after the rig's Update.
struct TargetMover : Component {
    Ref<Transform> target;
    Vector3 to;
    void Update() override { target->SetPosition(to); }
};

TEST_F(FollowRigTest, FollowsWhereTheTargetIsAfterTheFrameWork) {
    // The target starts on top of the rig. Had the rig read its position before the mover ran, it
    // would see distance zero and stay; a goal of 5 - 2 = 3 shows that it reads the target after
    // the Update pass.
    Place({0, 0, 0}, {0, 0, 0});
    world.CreateGameObject("mover")->AddComponent<TargetMover>([&](TargetMover& m) {
        m.target = target;
        m.to = {5, 0, 0};
    });
    Frames(1);
    EXPECT_NEAR(rig->goalPosition.x, 3.0f, 1e-6f);
    EXPECT_GT(RigPosition().x, 0.0f);
}

TEST(FollowRigSmoothDamp, EndsOnTheGoalInsteadOfPassingIt) {
    // Rushing at the goal: a plain step would land far beyond it.
    Vector3 velocity{1000, 0, 0};
    const Vector3 result = FollowRig::SmoothDamp({0, 2, 0}, {1, 2, 0}, velocity, 1.0f, 0.1f);
    EXPECT_EQ(result, Vector3(1, 2, 0));
    // The velocity is passed in and changed by the call; it must come back zero, or the next step
    // would start by leaving the goal.
    EXPECT_EQ(velocity, Vector3{});
}

} // namespace
