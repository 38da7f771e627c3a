#include "game/camera/CameraLookAhead.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/camera/FollowRig.h"
#include "game/race/GameConstants.h"
#include "game/vehicle/RespawnTimer.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace game {

using platform::Vector3;

void CameraLookAhead::OnEnable() {
    // A new race must not start with the last race's view.
    lookedAtTarget = nullptr;
}

float CameraLookAhead::ViewAspect() const {
    const platform::Camera* camera = thisCamera.Get();
    const platform::Renderer* renderer = platform::Renderer::Current();
    if (!camera || !renderer || renderer->Width() <= 0 || renderer->Height() <= 0) return def.referenceAspect;
    const float width = camera->rect.width * static_cast<float>(renderer->Width());
    const float height = camera->rect.height * static_cast<float>(renderer->Height());
    return width > 0.0f && height > 0.0f ? width / height : def.referenceAspect;
}

float CameraLookAhead::ExpectedRigLead(Vector3 unitHeading, float speed) const {
    const FollowRig* rig = followRig.Get();
    if (!rig) return 0.0f;
    // The rig rests where the target sits on the edge of its dead zone; along the heading that
    // edge is this far from the rig.
    constexpr float kFar = std::numeric_limits<float>::max();
    const float ax = std::fabs(unitHeading.x), ay = std::fabs(unitHeading.y);
    const float edgeX = ax > 1e-6f ? std::fabs(rig->boundX) / ax : kFar;
    const float edgeY = ay > 1e-6f ? std::fabs(rig->boundY) / ay : kFar;
    const float edge = std::min(edgeX, edgeY);
    if (!(speed > 0.0f) || edge == kFar) return edge == kFar ? 0.0f : edge;
    // A critically damped step trails a steady motion by speed x smoothing time, and the rig's
    // smoothing time is smoothSpeed / distance: lead = edge + speed * smoothSpeed / lead.
    const float s = std::max(rig->smoothSpeed, 0.0f);
    const float lead = 0.5f * (edge + std::sqrt(edge * edge + 4.0f * speed * s));
    if (lead > 0.0f && s / lead <= rig->smoothSpeedMax) return lead;
    return edge + speed * rig->smoothSpeedMax;
}

Vector3 CameraLookAhead::GoalOffset(Vector3 unitHeading, float speed) const {
    const float ahead = speed * def.aheadSeconds + def.carHalfLength + def.aheadMargin;
    const float behind = def.carHalfLength + def.behindMargin;
    const float along = 0.5f * (ahead - behind) + ExpectedRigLead(unitHeading, speed);
    return {unitHeading.x * along, unitHeading.y * along, 0.0f};
}

float CameraLookAhead::GoalOrthographicSize(float speed, float aspect) const {
    const float ahead = speed * def.aheadSeconds + def.carHalfLength + def.aheadMargin;
    const float behind = def.carHalfLength + def.behindMargin;
    const float shortHalf = std::max(def.minHalfExtent, 0.5f * (ahead + behind) + def.followAllowance);
    // The orthographic size is half the height; in a view taller than wide the width is shorter.
    return aspect >= 1.0f || !(aspect > 0.0f) ? shortHalf : shortHalf / aspect;
}

void CameraLookAhead::LookAt(platform::Transform* target) {
    lookedAtTarget = target;
    platform::GameObject* car = target->gameObject();
    targetBody = car->GetComponent<platform::Rigidbody2D>();
    targetRespawnTimer = car->GetComponent<RespawnTimer>();
    lastTargetPosition = target->Position();
    isHolding = false;
    targetWasDead = false;
    lookOffsetVelocity = GameConstants::zeroVector;
    orthographicSizeVelocity = GameConstants::zeroVector;
    // The first frame of a race takes the goal at once: the race must not open with a zoom.
    orthographicSize = -1.0f;
}

void CameraLookAhead::LateUpdate() {
    FollowRig* rig = followRig.Get();
    platform::Camera* camera = thisCamera.Get();
    if (!rig || !camera || !rig->inRaceTrack) return;
    platform::Transform* target = rig->TargetPlayer();
    platform::Transform* rigTransform = rig->ThisTransform();
    if (!target || !rigTransform) return;
    const bool snap = target != lookedAtTarget.Get();
    if (snap) LookAt(target);
    const float dt = platform::Time::DeltaTime();

    const platform::Rigidbody2D* body = targetBody.Get();
    const platform::Vector2 velocity = body ? body->Velocity() : platform::Vector2{};
    const float speed = velocity.Magnitude();
    if (speed >= def.headingMinSpeed) {
        heading = {velocity.x / speed, velocity.y / speed, 0.0f};
    } else {
        const Vector3 facing = target->Right();
        const float length = std::hypot(facing.x, facing.y);
        if (length > 1e-6f) heading = {facing.x / length, facing.y / length, 0.0f};
    }

    const Vector3 goalOffset = GoalOffset(heading, speed);
    const float goalSize = GoalOrthographicSize(speed, ViewAspect());
    if (snap || orthographicSize < 0.0f) {
        lookOffset = goalOffset;
        orthographicSize = goalSize;
    } else {
        lookOffset = FollowRig::SmoothDamp(lookOffset, goalOffset, lookOffsetVelocity, def.offsetSmoothTime, dt);
        orthographicSize = FollowRig::SmoothDamp({orthographicSize, 0.0f, 0.0f}, {goalSize, 0.0f, 0.0f},
                                                 orthographicSizeVelocity, def.zoomSmoothTime, dt)
                               .x;
    }
    camera->orthographicSize = orthographicSize;

    // The tracker has already put a car that died this frame on its respawn point, so the wreck is
    // where the car was in the previous frame (a dying car crawls: it died of being too slow).
    const RespawnTimer* timer = targetRespawnTimer.Get();
    const bool dead = timer && timer->isRespawning;
    if (dead && !targetWasDead) {
        isHolding = true;
        holdClock = 0.0f;
        holdPosition = lastTargetPosition;
    }
    targetWasDead = dead;
    lastTargetPosition = target->Position();

    platform::Transform* view = camera->transform();
    const Vector3 rigPosition = rigTransform->Position();
    Vector3 place = rigPosition + lookOffset;
    if (isHolding) {
        holdClock += dt;
        const float glide = def.deathGlideTime > 0.0f ? (holdClock - def.deathHoldTime) / def.deathGlideTime : 1.0f;
        if (holdClock < def.deathHoldTime) {
            place = holdPosition;
        } else if (glide < 1.0f) {
            const float eased = glide * glide * (3.0f - 2.0f * glide);
            place = Vector3::Lerp(holdPosition, place, eased);
        } else {
            isHolding = false;
        }
    }
    view->SetPosition({place.x, place.y, view->Position().z});
}

} // namespace game
