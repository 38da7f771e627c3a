// A rig that follows a target (a car, or the centre rig for the audio listener) with a dead zone and a
// distance-dependent lag: while the target stays inside a box of half size (boundX, boundY) round the
// rig, the rig keeps still; once it leaves, the rig heads for the nearest position that puts the
// target back on the edge of the box, with critically damped smoothing whose time grows as the target
// gets nearer (smoothSpeed / distance, at most smoothSpeedMax). Runs in LateUpdate, after the cars
// have moved, and only while play is running (inRaceTrack).
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"

namespace game {

class FollowRig : public platform::Component {
public:
    platform::Ref<platform::Transform> thisTransform; // designer: the transform that is moved
    float boundX = 2.0f;                              // designer: half width of the dead zone, world units
    float boundY = 1.5f;                              // designer: half height of the dead zone
    float smoothSpeed = 0.2f;                         // designer: numerator of the smoothing time
    float smoothSpeedMax = 1.0f;                      // designer: longest smoothing time, seconds
    platform::Ref<platform::Transform> targetPlayer;  // the followed object; see TargetPlayer
    float smoothTime = 0.0f;                          // smoothing time of the current frame
    // Kept from frame to frame by the smoothing step; cleared when the target changes or the
    // component is switched on, so a new race does not start with the last race's motion.
    platform::Vector3 followVelocity;
    // Work values of the latest follow step (kept here so the step allocates nothing).
    platform::Vector3 goalPosition;
    platform::Vector3 newPosition;
    platform::Vector3 currentPosition;
    platform::Vector3 followOffset;
    float differenceX = 0.0f;
    float differenceY = 0.0f;
    float distanceToTarget = 0.0f;
    bool inRaceTrack = false; // the rig moves only while this is true

    void OnEnable() override;
    void LateUpdate() override;

    void SetPlayer(platform::Transform* target) { SetTargetPlayer(target); }
    platform::Transform* TargetPlayer() const { return targetPlayer.Get(); }
    void SetTargetPlayer(platform::Transform* target);
    // Handler of the game manager's play-running switch.
    void SetInRaceTrack(bool value) { inRaceTrack = value; }
    platform::Transform* ThisTransform() const { return thisTransform.Get(); }

    // One critically damped step from current towards goal over dt seconds (the smoothing of Game
    // Programming Gems 4, chapter 1.10, with no speed limit): velocity is read and updated; a step that
    // would pass the goal ends on it with zero velocity. dt of 0 or less leaves everything unchanged.
    static platform::Vector3 SmoothDamp(platform::Vector3 current, platform::Vector3 goal,
                                        platform::Vector3& velocity, float smoothTime, float dt);
};

} // namespace game
