// Recipes for the camera objects that the boot scene makes once and the game manager copies:
//  - a camera rig: FollowRig, SplitCamera and CameraLayerPicker on the rig, its Camera on a child
//    10 units in front of the track (z -10), so the rig itself stays in the plane of the cars; the
//    child also carries the CameraLookAhead (offset and zoom), made after the rig's components so it
//    runs after the rig has followed in each frame;
//  - the audio listener rig: AudioListenerRig, FollowRig and the engine's AudioListenerTarget;
//  - the centre rig.
// Each object is made at local position zero under parent (a top-level object when parent is null),
// with its designer values set before any Awake runs. Rigs follow in creation order within the
// LateUpdate pass, so build the centre rig before the audio listener rig: the listener then follows
// the centre of the current frame, not of the previous one.
#pragma once

#include "game/camera/CameraLookAheadDef.h"

namespace platform {
class GameObject;
class Transform;
class World;
} // namespace platform

namespace game {

class CameraRigPrefab {
public:
    static constexpr float cameraDepthZ = -10.0f; // the camera's local z under its rig

    // The camera starts at the closest zoom of lookAhead; the look-ahead sets it from then on.
    static platform::GameObject* Build(platform::World& world, platform::Transform* parent,
                                       const CameraLookAheadDef& lookAhead);
    static platform::GameObject* BuildAudioListenerRig(platform::World& world, platform::Transform* parent);
    static platform::GameObject* BuildCenterRig(platform::World& world, platform::Transform* parent);
};

} // namespace game
