// The camera under a follow rig: it looks ahead in the car's direction of travel and zooms out with
// speed, so the road the car reaches in the next aheadSeconds is on screen in any view shape. The rig
// keeps its own follow law (dead zone, smoothing); this component only sets the camera's offset from
// the rig and its orthographic size, both smoothed so the view never jerks or pumps.
//
// The zoom is fixed by the shorter half-side of the view (a heading along it is the worst case):
// half of the span from behind the tail to the point ahead, plus followAllowance; a view more square
// than the reference shape (a split screen's half) zooms out further, until its longer side is as
// long as a reference-shaped view's (longSideShare), so the road along it reaches as far. The offset puts the
// middle of that span on the camera, after adding how far the rig trails the car at that speed (from
// the rig's own dead zone and smoothing), so the span is centred on the camera in steady driving.
//
// When the followed car dies the tracker moves it to its respawn point at once; the camera stays
// over the wreck for deathHoldTime, then glides to the rig over deathGlideTime, so the player sees the
// explosion and then where the car comes back.
//
// The car is kept out from under its player's screen pieces (keepClearOf: the touch controls, the HUD
// boxes): where the look-ahead would put it under one, the view slides the least that takes it out
// (clearMargin metres around its outline), and zooms out as far as needed (at most maxClearZoom) so
// the road ahead still fits. The goal takes the slide before smoothing, and the smoothed view is
// checked again, so the car is never under a piece, not even while the view eases.
//
// While the car swings on its hook the view centres on the hook instead (zoomed out so the whole
// swing circle, the car and behindMargin round it fit): the road round the corner and out of it
// lies round that point, where a heading that turns with the swing would point the view at the
// walls outside the corner.
//
// Runs in LateUpdate after its rig's FollowRig (the recipe creates it after the rig's components), and
// only while the rig follows (its inRaceTrack).
#pragma once

#include "game/camera/CameraLookAheadDef.h"
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/ui/Rectangle.h"

namespace platform {
class Camera;
class Rigidbody2D;
class RectTransform;
} // namespace platform

namespace game {

class FollowRig;
class RespawnTimer;
class ThrowHook;

class CameraLookAhead : public platform::Component {
public:
    platform::Ref<platform::Camera> thisCamera; // designer: the camera that is moved and zoomed
    platform::Ref<FollowRig> followRig;         // designer: the rig whose target is looked after
    CameraLookAheadDef def;                     // designer values
    // Set with the target (the game manager): the screen pieces of the followed car's player that
    // the car must never be under. Inactive ones are ignored.
    std::vector<platform::Ref<platform::RectTransform>> keepClearOf;

    // Run-time values.
    platform::Ref<platform::Transform> lookedAtTarget; // the target the values below belong to
    platform::Ref<platform::Rigidbody2D> targetBody;   // the target's body (its velocity), if any
    platform::Ref<RespawnTimer> targetRespawnTimer;    // tells when the target is dead, if any
    platform::Ref<ThrowHook> targetHook;               // the target's hook (where it swings round), if any
    platform::Vector3 heading{1.0f, 0.0f, 0.0f};       // unit direction of travel
    platform::Vector3 lookOffset;                      // camera minus rig in the plane, metres
    platform::Vector3 lookOffsetVelocity;              // smoothing state of lookOffset, m/s
    float orthographicSize = 0.0f;                     // smoothed size, metres
    platform::Vector3 orthographicSizeVelocity;        // smoothing state of the size (x only)
    platform::Vector3 lastTargetPosition;              // the target in the previous frame
    platform::Vector3 holdPosition;                    // where the target died
    float holdClock = 0.0f;                            // seconds since the target died
    bool isHolding = false;                            // the camera is held over a wreck or gliding
    bool targetWasDead = false;

    void OnEnable() override;
    void LateUpdate() override;

    // The shape of the camera's view on screen (width / height): of the renderer's screen, or of the
    // canvas's screen when nothing draws (a headless run), as the drivers' sight and the pieces are.
    float ViewAspect() const;
    // What the values ask for at a speed and heading: the camera's offset from the rig and the
    // orthographic size, before smoothing.
    platform::Vector3 GoalOffset(platform::Vector3 unitHeading, float speed) const;
    float GoalOrthographicSize(float speed, float aspect) const;
    // The orthographic size at which the longer side of a view of this aspect is longSideShare of the
    // longer side of a referenceAspect view whose shorter half-side is shortHalf; 0 when the share is 0.
    float LongSideMatchedSize(float shortHalf, float aspect) const;
    // The orthographic size that fits a swing of radius metres round the view's centre, with the
    // car's half length and behindMargin beyond it.
    float SwingOrthographicSize(float radius, float aspect) const;
    // How far the rig trails its target along unitHeading when the target moves steadily at speed:
    // to the edge of the dead zone, plus the lag of the rig's smoothing (speed x smoothing time).
    float ExpectedRigLead(platform::Vector3 unitHeading, float speed) const;

    // How far the view's centre must move (metres, in the plane) so that a car at offset carOffset
    // from it is clear of every active piece, in a view of orthographic size size and shape aspect;
    // zero when it is clear already or no way out stays inside the view.
    platform::Vector3 ClearShift(platform::Vector3 carOffset, float size, float aspect) const;

private:
    void LookAt(platform::Transform* target);
    // The pieces in units of the view's half height, relative to its centre (y up); count of them.
    int PieceRects(platform::Rectangle* out, int capacity) const;
    // The goal size grown (up to maxClearZoom) until the road ahead fits with the car moved out of
    // the pieces; goalOffset takes the matching slide.
    // ahead and behind: metres along unitHeading from the car that must stay in view.
    void ClearGoal(platform::Vector3 carOffset, platform::Vector3 unitHeading, float ahead, float behind,
                   float aspect, platform::Vector3& goalOffset, float& goalSize) const;
};

} // namespace game
