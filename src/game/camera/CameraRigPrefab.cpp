/*
 * Assembles a player's view, an audio listener and a centre point as objects in a world. Each
 * recipe opens a BuildScope, creates its objects, wires their references inside the AddComponent
 * callbacks and returns the root object. No targets are set here and inRaceTrack keeps its default
 * of false, so FollowRig and CenterRig stay still until both are supplied.
 */
#include "game/camera/CameraRigPrefab.h"

#include "game/camera/AudioListenerRig.h"
#include "game/camera/CameraLayerPicker.h"
#include "game/camera/CameraLayers.h"
#include "game/camera/CameraLookAhead.h"
#include "game/camera/CenterRig.h"
#include "game/camera/FollowRig.h"
#include "game/camera/SplitCamera.h"
#include "platform/audio/AudioListenerTarget.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace game {

platform::GameObject* CameraRigPrefab::Build(platform::World& world, platform::Transform* parent,
                                             const CameraLookAheadDef& lookAhead) {
    platform::BuildScope scope(world);
    platform::GameObject* rig = world.CreateGameObject("Camera Rig", parent);
    platform::GameObject* view = world.CreateGameObject("Camera", rig->transform());
    view->transform()->SetLocalPosition({0.0f, 0.0f, cameraDepthZ});
    // Must come before SplitCamera, CameraLayerPicker and CameraLookAhead, whose callbacks store
    // this pointer.
    platform::Camera* camera = view->AddComponent<platform::Camera>([&](platform::Camera& c) {
        c.orthographicSize = lookAhead.minHalfExtent;
        // The whole screen until SetCameraRect replaces it; ViewRect(0, 2), for example, gives x
        // 0.5 and width 0.5.
        c.rect = {0.0f, 0.0f, 1.0f, 1.0f};
        c.cullingMask = CameraLayers::firstPlayerViewMask;
        c.depth = 0.0f;
    });
    auto* follow = rig->AddComponent<FollowRig>([&](FollowRig& f) { f.thisTransform = rig->transform(); });
    rig->AddComponent<SplitCamera>([&](SplitCamera& s) { s.thisCamera = camera; });
    rig->AddComponent<CameraLayerPicker>([&](CameraLayerPicker& p) {
        p.thisCamera = camera;
        p.layerMastOnePlayer = CameraLayers::firstPlayerViewMask;
        p.layerMastTwoPlayer = CameraLayers::secondPlayerViewMask;
    });
    // The values are copied into def, so a later change to the caller's lookAhead does not reach
    // this rig.
    view->AddComponent<CameraLookAhead>([&](CameraLookAhead& l) {
        l.thisCamera = camera;
        l.followRig = follow;
        l.def = lookAhead;
    });
    return rig;
}

platform::GameObject* CameraRigPrefab::BuildAudioListenerRig(platform::World& world,
                                                             platform::Transform* parent) {
    platform::BuildScope scope(world);
    platform::GameObject* listener = world.CreateGameObject("Audio Listener Rig", parent);
    listener->AddComponent<AudioListenerRig>(
        [&](AudioListenerRig& a) { a.thisTransform = listener->transform(); });
    // The default dead zone applies: a target 3 units to the right gives a followOffset.x of 3 - 2
    // = 1.
    listener->AddComponent<FollowRig>([&](FollowRig& f) { f.thisTransform = listener->transform(); });
    listener->AddComponent<platform::AudioListenerTarget>();
    return listener;
}

platform::GameObject* CameraRigPrefab::BuildCenterRig(platform::World& world, platform::Transform* parent) {
    platform::BuildScope scope(world);
    platform::GameObject* center = world.CreateGameObject("Center Rig", parent);
    center->AddComponent<CenterRig>([&](CenterRig& c) { c.thisTransform = center->transform(); });
    return center;
}

} // namespace game
