/*
 * Runs CenterRig through whole engine frames and checks where it ends up: at the mean x and y of
 * its live targets, at its own depth. The fixture builds a world with one rig and three cars and
 * switches play on. A test then changes the targets, the parent or the play state, steps frames
 * where the rig has to react, and reads its world position.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/camera/CenterRig.h"
#include "platform/app/Engine.h"
#include "platform/core/Event.h"

using namespace platform;
using game::CenterRig;

namespace {

// A centre rig 10 units in front of the track and three cars, play running.
class CenterRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* rigObject = world.CreateGameObject("centre rig");
        rigObject->transform()->SetPosition({0, 0, -10});
        rig = rigObject->AddComponent<CenterRig>(
            [&](CenterRig& c) { c.thisTransform = rigObject->transform(); });
        // The first two average to ((2+6)/2, (4-2)/2) = (4, 1), all three to (-12/3, 12/3) = (-4,
        // 4). The second car's depth of 3 would show up if z were averaged too.
        const Vector3 at[] = {{2, 4, 0}, {6, -2, 3}, {-20, 10, 0}};
        for (Vector3 p : at) {
            Transform* car = world.CreateGameObject("car")->transform();
            car->SetPosition(p);
            cars.emplace_back(car);
        }
        rig->SetInRaceTrack(true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60.0);
    }
    Vector3 RigPosition() const { return rig->ThisTransform()->Position(); }

    Engine engine;
    // Refers into engine, so engine must stay declared above it: members are initialised in
    // declaration order.
    World& world = engine.GetWorld();
    Ref<CenterRig> rig;
    std::vector<Ref<Transform>> cars;
};

TEST_F(CenterRigTest, SitsAtTheMeanOfItsTargetsAtItsOwnDepth) {
    rig->SetTransforms({cars[0], cars[1]});
    EXPECT_EQ(rig->centerTargetCount, 2);
    Frames(1);
    EXPECT_EQ(RigPosition(), Vector3(4, 1, -10));

    rig->SetTransforms(cars);
    EXPECT_EQ(rig->centerTargetCount, 3);
    Frames(1);
    EXPECT_NEAR(RigPosition().x, -4.0f, 1e-5f);
    EXPECT_NEAR(RigPosition().y, 4.0f, 1e-5f);
    EXPECT_EQ(RigPosition().z, -10.0f);

    // No lag: the rig is on the new mean in the very frame the cars moved.
    cars[0]->SetPosition({14, 4, 0});
    // The mean x is now (14 + 6 - 20) / 3 = 0.
    Frames(1);
    EXPECT_NEAR(RigPosition().x, 0.0f, 1e-5f);
}

TEST_F(CenterRigTest, GoneTargetsAreLeftOutOfTheMean) {
    rig->SetTransforms(cars);
    world.DestroyImmediate(cars[2]->gameObject());
    Frames(1);
    // Still dividing by 3 would give (8/3, 2/3) here.
    EXPECT_EQ(RigPosition(), Vector3(4, 1, -10));

    world.DestroyImmediate(cars[0]->gameObject());
    world.DestroyImmediate(cars[1]->gameObject());
    // A spot that is neither the last mean nor a zero sum, so standing still can't be confused
    // with either.
    rig->ThisTransform()->SetPosition({7, 7, -10});
    Frames(1);
    EXPECT_EQ(RigPosition(), Vector3(7, 7, -10));
}

TEST_F(CenterRigTest, NoTargetsOrPlayStoppedLeaveItStill) {
    rig->SetTransforms({});
    Frames(2);
    EXPECT_EQ(RigPosition(), Vector3(0, 0, -10));

    Event<bool> onChangedToIngame;
    onChangedToIngame.Add(rig.Get(), &CenterRig::SetInRaceTrack);
    rig->SetTransforms(cars);
    onChangedToIngame.Invoke(false);
    Frames(2);
    EXPECT_EQ(RigPosition(), Vector3(0, 0, -10));
    onChangedToIngame.Invoke(true);
    Frames(1);
    EXPECT_NE(RigPosition(), Vector3(0, 0, -10));
}

TEST_F(CenterRigTest, SetParentKeepsTheWorldPosition) {
    Transform* holder = world.CreateGameObject("game manager")->transform();
    // Keeping the local position instead would carry the rig to (100, 50, -10).
    holder->SetPosition({100, 50, 0});
    rig->SetParent(holder);
    EXPECT_EQ(rig->ThisTransform()->Parent(), holder);
    EXPECT_EQ(RigPosition(), Vector3(0, 0, -10));
    rig->SetParent(nullptr);
    EXPECT_EQ(rig->ThisTransform()->Parent(), nullptr);
    EXPECT_EQ(RigPosition(), Vector3(0, 0, -10));
}

} // namespace
