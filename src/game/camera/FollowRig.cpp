#include "game/camera/FollowRig.h"

#include <algorithm>
#include <cmath>

#include "game/race/GameConstants.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace game {

namespace {
// Goal and rig closer than this count as the same place (squared: 0.00001 units).
constexpr float kSamePlaceSqr = 1e-10f;
} // namespace

void FollowRig::OnEnable() {
    followVelocity = GameConstants::zeroVector;
}

void FollowRig::SetTargetPlayer(platform::Transform* target) {
    targetPlayer = target;
    followVelocity = GameConstants::zeroVector;
}

void FollowRig::LateUpdate() {
    if (!inRaceTrack) return;
    platform::Transform* rig = thisTransform.Get();
    platform::Transform* target = targetPlayer.Get();
    if (!rig || !target) return;

    currentPosition = rig->Position();
    const platform::Vector3 targetPosition = target->Position();
    followOffset = GameConstants::zeroVector;

    differenceX = targetPosition.x - currentPosition.x;
    if (std::fabs(differenceX) > boundX)
        followOffset.x = currentPosition.x < targetPosition.x ? differenceX - boundX : differenceX + boundX;
    differenceY = targetPosition.y - currentPosition.y;
    if (std::fabs(differenceY) > std::fabs(boundY))
        followOffset.y = currentPosition.y < targetPosition.y ? differenceY - boundY : differenceY + boundY;

    // Measured in 3D, so the rig's depth in front of the track lengthens the distance.
    distanceToTarget = platform::Vector3::Distance(currentPosition, targetPosition);
    smoothTime =
        distanceToTarget > 0.0f ? std::min(smoothSpeed / distanceToTarget, smoothSpeedMax) : smoothSpeedMax;

    goalPosition = currentPosition + followOffset;
    if ((goalPosition - currentPosition).SqrMagnitude() < kSamePlaceSqr) return;

    newPosition =
        SmoothDamp(currentPosition, goalPosition, followVelocity, smoothTime, platform::Time::DeltaTime());
    rig->SetPosition(newPosition);
}

platform::Vector3 FollowRig::SmoothDamp(platform::Vector3 current, platform::Vector3 goal,
                                        platform::Vector3& velocity, float smoothTime, float dt) {
    // Mathematically a zero step is the identity, but goal + (current - goal) can be an ulp off
    // current; a paused rig must not creep.
    if (!(dt > 0.0f)) return current;
    const float omega = 2.0f / std::max(0.0001f, smoothTime);
    const float x = omega * dt;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const platform::Vector3 change = current - goal;
    const platform::Vector3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * k;
    platform::Vector3 result = goal + (change + temp) * k;
    if (platform::Vector3::Dot(goal - current, result - goal) > 0.0f) {
        result = goal;
        velocity = GameConstants::zeroVector;
    }
    return result;
}

} // namespace game
