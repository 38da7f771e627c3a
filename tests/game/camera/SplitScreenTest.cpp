/*
 * Checks the pieces of a split-screen view one by one and then together in a simulated race.
 * CameraRigPrefab builds the objects, SplitCamera sets the viewport, CameraLayerPicker sets the
 * culling mask, and the follow and centre rigs move the objects. In the race test, views, masks
 * and targets are assigned first, then one event switches the movers on, and engine frames carry
 * positions from the cars to their rigs and, through the centre rig, to the audio listener.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/camera/AudioListenerRig.h"
#include "game/camera/CameraLayerPicker.h"
#include "game/camera/CameraLayers.h"
#include "game/camera/CameraRigPrefab.h"
#include "game/camera/CenterRig.h"
#include "game/camera/FollowRig.h"
#include "game/camera/SplitCamera.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioListenerTarget.h"
#include "platform/render/Camera.h"

using namespace platform;
using namespace game;

namespace {

// Plain pointers into the world, without ownership. They hold only while the object lives: once a
// test destroys the camera's object, camera must not be read again.
struct Rig {
    GameObject* object;
    FollowRig* follow;
    SplitCamera* split;
    CameraLayerPicker* picker;
    Camera* camera;
};

// The follow, split and picker components sit on the root object, while the camera sits on a child
// and needs the search through children. A missing component shows up as a null pointer.
Rig BuildRig(World& world, Transform* parent = nullptr) {
    GameObject* object = CameraRigPrefab::Build(world, parent, {});
    return {object, object->GetComponent<FollowRig>(), object->GetComponent<SplitCamera>(),
            object->GetComponent<CameraLayerPicker>(), object->GetComponentInChildren<Camera>()};
}

TEST(SplitCamera, ViewsSideBySideWithTheFirstPlayerOnTheRight) {
    struct Case {
        int playerIndex, playerNumber;
        ViewportRect rect;
    };
    // Rectangles are x, y, width and height as fractions of the screen. A lone player gets all of
    // it; of two, index 0 starts at x = 0.5 and index 1 at x = 0.
    const Case cases[] = {
        {0, 1, {0, 0, 1, 1}},
        {0, 2, {0.5f, 0, 0.5f, 1}},
        {1, 2, {0, 0, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitCamera::ViewRect(c.playerIndex, c.playerNumber), c.rect)
            << "player " << c.playerIndex << " of " << c.playerNumber;
    }
}

TEST(SplitCamera, SetCameraRectBecomesTheViewport) {
    Engine engine;
    Rig rig = BuildRig(engine.GetWorld());
    rig.split->SetCameraRect({0.5f, 0.25f, 0.5f, 0.75f});
    EXPECT_EQ(rig.camera->rect, (ViewportRect{0.5f, 0.25f, 0.5f, 0.75f}));

    // Without its camera the call does nothing.
    engine.GetWorld().DestroyImmediate(rig.camera->gameObject());
    // There is nothing left to compare, so the test passes by getting through this call.
    rig.split->SetCameraRect({0, 0, 1, 1});
}

TEST(CameraLayerPicker, FirstCameraTakesTheFirstMaskOthersTheSecond) {
    Engine engine;
    Rig rig = BuildRig(engine.GetWorld());
    // The masks share no bits, so a mix-up shows. The second call must replace the whole mask:
    // adding bits to the earlier 0xF0 would leave 0xFF.
    rig.picker->layerMastOnePlayer = 0x0000000Fu;
    rig.picker->layerMastTwoPlayer = 0x000000F0u;
    rig.picker->SetCameraRenderLayers(false);
    EXPECT_EQ(rig.camera->cullingMask, 0x000000F0u);
    rig.picker->SetCameraRenderLayers(true);
    EXPECT_EQ(rig.camera->cullingMask, 0x0000000Fu);
}

TEST(CameraLayerPicker, EachPlayerSeesOnlyItsOwnPrivateLayer) {
    Engine engine;
    Rig first = BuildRig(engine.GetWorld());
    Rig second = BuildRig(engine.GetWorld());
    first.picker->SetCameraRenderLayers(true);
    second.picker->SetCameraRenderLayers(false);
    const int mine = CameraLayers::PlayerLayer(0), theirs = CameraLayers::PlayerLayer(1);
    ASSERT_NE(mine, theirs);
    EXPECT_TRUE(first.camera->ShowsLayer(mine));
    EXPECT_FALSE(first.camera->ShowsLayer(theirs));
    EXPECT_TRUE(second.camera->ShowsLayer(theirs));
    EXPECT_FALSE(second.camera->ShowsLayer(mine));
    // Samples of layers that both players see, including the lowest and highest bit of a 32-bit
    // mask.
    for (int shared : {0, 1, 5, 31}) {
        EXPECT_TRUE(first.camera->ShowsLayer(shared)) << shared;
        EXPECT_TRUE(second.camera->ShowsLayer(shared)) << shared;
    }
}

TEST(CameraRigPrefab, BuildsWiredRigsWithTheirDesignerValues) {
    Engine engine;
    World& world = engine.GetWorld();
    Transform* manager = world.CreateGameObject("game manager")->transform();
    // Off the origin, so the checks below show that rig and camera are placed relative to their
    // parent and not at fixed world positions.
    manager->SetPosition({3, 4, 0});

    Rig rig = BuildRig(world, manager);
    // ASSERT, since the lines below dereference all four pointers.
    ASSERT_TRUE(rig.follow && rig.split && rig.picker && rig.camera);
    EXPECT_EQ(rig.object->transform()->Parent(), manager);
    EXPECT_EQ(rig.object->transform()->Position(), Vector3(3, 4, 0));
    EXPECT_EQ(rig.follow->ThisTransform(), rig.object->transform());
    EXPECT_EQ(rig.follow->boundX, 2.0f);
    EXPECT_EQ(rig.follow->boundY, 1.5f);
    EXPECT_EQ(rig.follow->smoothSpeed, 0.2f);
    EXPECT_EQ(rig.follow->smoothSpeedMax, 1.0f);
    // A freshly built rig stands still until SetInRaceTrack(true) reaches it.
    EXPECT_FALSE(rig.follow->inRaceTrack);
    EXPECT_EQ(rig.split->thisCamera.Get(), rig.camera);
    EXPECT_EQ(rig.picker->thisCamera.Get(), rig.camera);
    EXPECT_EQ(rig.picker->layerMastOnePlayer, CameraLayers::firstPlayerViewMask);
    EXPECT_EQ(rig.picker->layerMastTwoPlayer, CameraLayers::secondPlayerViewMask);
    EXPECT_EQ(rig.camera->transform()->Parent(), rig.object->transform());
    EXPECT_EQ(rig.camera->transform()->Position(), Vector3(3, 4, CameraRigPrefab::cameraDepthZ));
    EXPECT_EQ(rig.camera->rect, (ViewportRect{0, 0, 1, 1}));

    GameObject* listener = CameraRigPrefab::BuildAudioListenerRig(world, manager);
    auto* listenerRig = listener->GetComponent<AudioListenerRig>();
    ASSERT_NE(listenerRig, nullptr);
    EXPECT_EQ(listenerRig->ThisTransform(), listener->transform());
    ASSERT_NE(listener->GetComponent<FollowRig>(), nullptr);
    EXPECT_EQ(listener->GetComponent<FollowRig>()->ThisTransform(), listener->transform());
    EXPECT_NE(listener->GetComponent<AudioListenerTarget>(), nullptr);
    // A camera rig already exists in this world, yet the search by type must arrive at the
    // listener rig's own target.
    EXPECT_EQ(world.FindObjectOfType<AudioListenerTarget>(), listener->GetComponent<AudioListenerTarget>());

    GameObject* center = CameraRigPrefab::BuildCenterRig(world, nullptr);
    ASSERT_NE(center->GetComponent<CenterRig>(), nullptr);
    EXPECT_EQ(center->GetComponent<CenterRig>()->ThisTransform(), center->transform());
    EXPECT_EQ(center->transform()->Parent(), nullptr);
}

// A two-player race laid out the way the game manager does it: one rig per car, each view and mask
// picked by player index, and the audio listener following the centre rig between the cars.
TEST(SplitScreenRace, EachRigFollowsItsCarAndTheListenerTheMiddle) {
    Engine engine;
    World& world = engine.GetWorld();
    Transform* carA = world.CreateGameObject("car 0")->transform();
    Transform* carB = world.CreateGameObject("car 1")->transform();
    Rig rigs[2] = {BuildRig(world), BuildRig(world)};
    CenterRig* center = CameraRigPrefab::BuildCenterRig(world, nullptr)->GetComponent<CenterRig>();
    GameObject* listener = CameraRigPrefab::BuildAudioListenerRig(world, nullptr);
    FollowRig* listenerFollow = listener->GetComponent<FollowRig>();

    Transform* cars[2] = {carA, carB};
    for (int k = 0; k < 2; ++k) {
        rigs[k].split->SetCameraRect(SplitCamera::ViewRect(k, 2));
        // True only for index 0, matching the right-hand view that ViewRect gives to the same
        // index.
        rigs[k].picker->SetCameraRenderLayers(k == 0);
        rigs[k].follow->SetPlayer(cars[k]);
    }
    center->SetTransforms({carA, carB});
    // The listener follows a rig that itself moves during the frame, so its target is the computed
    // middle and not a car.
    listenerFollow->SetTargetPlayer(center->ThisTransform());

    Event<bool> onChangedToIngame;
    for (const Rig& r : rigs) onChangedToIngame.Add(r.follow, &FollowRig::SetInRaceTrack);
    onChangedToIngame.Add(listenerFollow, &FollowRig::SetInRaceTrack);
    onChangedToIngame.Add(center, &CenterRig::SetInRaceTrack);
    // The prefabs leave play off, so this single call sets both car rigs, the listener and the
    // centre rig going.
    onChangedToIngame.Invoke(true);

    EXPECT_EQ(rigs[0].camera->rect.x, 0.5f);
    EXPECT_EQ(rigs[0].camera->cullingMask, CameraLayers::firstPlayerViewMask);
    EXPECT_EQ(rigs[1].camera->rect.x, 0.0f);
    EXPECT_EQ(rigs[1].camera->cullingMask, CameraLayers::secondPlayerViewMask);

    // The cars drive apart: each rig trails its car, the centre rig stays exactly between them.
    for (int frame = 0; frame < 120; ++frame) {
        // At the last frame, 119, car A is at (11.9, 5.95) and car B at (-11.9, 0), which puts the
        // middle at (0, 2.975).
        carA->SetPosition({0.1f * static_cast<float>(frame), 0.05f * static_cast<float>(frame), 0});
        carB->SetPosition({-0.1f * static_cast<float>(frame), 0, 0});
        engine.Frame(1.0 / 60.0);
        const Vector3 middle = (carA->Position() + carB->Position()) * 0.5f;
        ASSERT_NEAR(center->ThisTransform()->Position().x, middle.x, 1e-4f) << frame;
        ASSERT_NEAR(center->ThisTransform()->Position().y, middle.y, 1e-4f) << frame;
    }
    // A loose bound: the rig trails by the dead zone of 2 plus some smoothing lag, so it is well
    // past 5 by the time its car is at 11.9.
    EXPECT_GT(rigs[0].object->transform()->Position().x, 5.0f);
    EXPECT_LT(rigs[1].object->transform()->Position().x, -5.0f);

    // Once they stop, every follower settles with its target on the edge of its dead zone.
    for (int frame = 0; frame < 120; ++frame) engine.Frame(1.0 / 60.0);
    Transform* targets[3] = {carA, carB, center->ThisTransform()};
    Transform* followers[3] = {rigs[0].object->transform(), rigs[1].object->transform(),
                               listener->transform()};
    // Offsets from follower to target. Car A went right and up, so it rests on both edges; car B
    // went only left, and the middle only up, so their other axis never left the zone and stays at
    // 0. The followers should settle near (9.9, 4.45), (-9.9, 0) and (0, 1.475).
    const Vector3 edge[3] = {{2, 1.5f, 0}, {-2, 0, 0}, {0, 1.5f, 0}};
    for (int k = 0; k < 3; ++k) {
        const Vector3 d = targets[k]->Position() - followers[k]->Position();
        EXPECT_NEAR(d.x, edge[k].x, 1e-3f) << "follower " << k;
        EXPECT_NEAR(d.y, edge[k].y, 1e-3f) << "follower " << k;
    }
}

} // namespace
