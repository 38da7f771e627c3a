// A truck that drives a closed loop through designer-placed waypoints for ever, independent of the
// race: an invisible target moves along a smooth path on game time, and each frame the truck's
// picture is put on the target and turned toward a marker at the truck's front.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenSystem.h"

namespace game {

class DrivingTruck : public platform::Component {
public:
    platform::Ref<platform::Transform> target; // designer
    int pathType = 1;                          // designer: 0 straight, 1 Catmull-Rom, 2 Bézier
    std::vector<platform::Ref<platform::Transform>> goalTransforms; // designer
    std::vector<platform::Vector3> waypoints;
    float duration = 20.0f; // designer: seconds of one lap
    bool setLookAt = true;  // designer
    platform::TweenHandle pathMotion;
    platform::Ref<platform::Transform> spriteTransform; // designer
    platform::Ref<platform::Transform> truckFront;      // designer

    void Awake() override;
    void OnEnable() override;
    // After the tweens of this frame have moved the target, so the picture never lags a frame.
    void LateUpdate() override;

    void GoalTransform(const std::vector<platform::Ref<platform::Transform>>& goals);
    void DoStart();
};

} // namespace game
