/*
 * Checks a truck that drives its target round a closed path of waypoints while a separate picture
 * follows it and faces a front marker. MakeTruck builds the objects under an inactive root and
 * then switches it on. Each test adds a TweenSystem to the engine first, runs frames of 0.1 s and
 * compares positions, directions and the number of running tweens.
 */
#include <gtest/gtest.h>

#include "game/vehicle/DrivingTruck.h"
#include "platform/app/Engine.h"
#include "platform/tween/TweenSystem.h"

using namespace platform;
using game::DrivingTruck;

namespace {

struct TruckRig {
    GameObject* root;
    Transform* target;
    Transform* sprite;
    Transform* front;
};

TruckRig MakeTruck(World& world, std::vector<Vector3> goals, bool lookAt) {
    TruckRig rig{};
    rig.root = world.CreateGameObject("truck");
    // Switched off until the component and its references are in place, so that switching on finds
    // a complete truck.
    rig.root->SetActive(false);
    rig.target = world.CreateGameObject("target", rig.root->transform())->transform();
    rig.sprite = world.CreateGameObject("sprite", rig.target)->transform();
    rig.front = world.CreateGameObject("front", rig.target)->transform();
    rig.front->SetLocalPosition({0, -2, 0}); // the truck's front is along its -y axis
    std::vector<Ref<Transform>> goalRefs;
    for (Vector3 g : goals) {
        Transform* t = world.CreateGameObject("goal")->transform();
        t->SetPosition(g);
        goalRefs.emplace_back(t);
    }
    rig.root->AddComponent<DrivingTruck>([&](DrivingTruck& d) {
        d.target = rig.target;
        d.goalTransforms = goalRefs;
        d.duration = 4.0f;
        d.pathType = 0;
        d.setLookAt = lookAt;
        d.spriteTransform = rig.sprite;
        d.truckFront = rig.front;
    });
    rig.root->SetActive(true); // creation and switching on follow each other
    return rig;
}

TEST(DrivingTruck, WithoutWaypointsNothingMovesButThePictureFacesTheFront) {
    Engine engine;
    auto* tweens = engine.AddSystem(std::make_unique<TweenSystem>());
    TruckRig rig = MakeTruck(engine.GetWorld(), {}, true);
    for (int i = 0; i < 10; ++i) engine.Frame(0.1);
    EXPECT_EQ(tweens->ActiveCount(), 0u);
    EXPECT_EQ(rig.target->Position(), Vector3(0, 0, 0));
    EXPECT_EQ(rig.sprite->Parent(), nullptr); // detached at creation
    // The marker lies 2 below the target, so a picture whose own x axis points at it has Right()
    // equal to (0, -1).
    Vector3 x = rig.sprite->Right();
    EXPECT_NEAR(x.x, 0.0f, 1e-4f);
    EXPECT_NEAR(x.y, -1.0f, 1e-4f);
}

TEST(DrivingTruck, CreationThenSwitchingOnDrivesOneMotion) {
    Engine engine;
    auto* tweens = engine.AddSystem(std::make_unique<TweenSystem>());
    TruckRig rig = MakeTruck(engine.GetWorld(), {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    EXPECT_EQ(tweens->ActiveCount(), 1u);
    // From the origin the three goals close a square of 40 units. Twenty frames of 0.1 s are 2 s
    // of the 4 s lap, so 20 units are done and the target is at (10, 10).
    for (int i = 0; i < 20; ++i) engine.Frame(0.1); // half a lap
    EXPECT_NEAR(rig.target->Position().x, 10.0f, 0.05f);
    EXPECT_NEAR(rig.target->Position().y, 10.0f, 0.05f);
    engine.Frame(0.1);
    // The picture sits on the target and points at the front marker.
    EXPECT_NEAR(rig.sprite->Position().x, rig.target->Position().x, 1e-4f);
    Vector3 toFront = (rig.front->Position() - rig.sprite->Position()).Normalized();
    Vector3 x = rig.sprite->Right();
    EXPECT_NEAR(Vector3::Dot(x, toFront), 1.0f, 1e-3f);
}

} // namespace
