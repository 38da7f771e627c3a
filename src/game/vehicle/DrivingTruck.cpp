/*
 * Runs a path tween on the target and lets a detached picture follow it. Awake detaches the
 * picture and gathers the waypoints, DoStart builds the motion, and LateUpdate places and turns
 * the picture. Without a tween system, a target or waypoints, no new motion starts.
 */
#include "game/vehicle/DrivingTruck.h"

#include <cmath>

namespace game {

using platform::Quaternion;
using platform::Transform;
using platform::TweenSystem;
using platform::Vector3;

void DrivingTruck::Awake() {
    if (Transform* sprite = spriteTransform.Get()) sprite->SetParent(nullptr, true);
    GoalTransform(goalTransforms);
}

void DrivingTruck::OnEnable() {
    if (!waypoints.empty()) DoStart();
}

void DrivingTruck::GoalTransform(const std::vector<platform::Ref<Transform>>& goals) {
    // An empty list keeps the waypoints already set. Otherwise positions are copied once, so
    // moving a goal later does not change the path.
    if (!goals.empty()) {
        waypoints.clear();
        for (const auto& g : goals)
            if (Transform* t = g.Get()) waypoints.push_back(t->Position());
    }
    DoStart();
}

void DrivingTruck::DoStart() {
    TweenSystem* tweens = TweenSystem::Current();
    if (!tweens) return;
    // Ends the previous motion first, so repeated starts do not leave two tweens moving one
    // target.
    tweens->Kill(pathMotion, false);
    Transform* t = target.Get();
    if (!t || waypoints.empty()) return;
    platform::PathMotionDef def;
    def.waypoints = waypoints;
    def.type = pathType == 0   ? platform::PathSpline::Type::Linear
               : pathType == 2 ? platform::PathSpline::Type::CubicBezier
                               : platform::PathSpline::Type::CatmullRom;
    def.lapDuration = duration;
    def.ease = platform::Ease::Type::InOutSine;
    def.lookAhead = setLookAt;
    def.lookAheadFraction = 0.001f;
    def.forwardAxis = {0, -1, 0};
    def.upAxis = {0, 0, 1};
    pathMotion = tweens->Path(t, def);
}

void DrivingTruck::LateUpdate() {
    Transform* sprite = spriteTransform.Get();
    Transform* t = target.Get();
    if (!sprite || !t) return;
    sprite->SetPosition(t->Position());
    if (Transform* front = truckFront.Get()) {
        Vector3 d = front->Position() - sprite->Position();
        // A marker on top of the picture gives no direction, so the last rotation stays.
        if (d.x * d.x + d.y * d.y > 1e-12f)
            sprite->SetRotation(Quaternion::FromZAngle(std::atan2(d.y, d.x) * Quaternion::kRadToDeg));
    }
}

} // namespace game
