// A rig that sits at the mean position of the cars of a split-screen race, so the audio listener
// (whose own FollowRig follows this rig) hears the race from between the players. No smoothing: the
// listener's follow rig smooths. Runs in LateUpdate and only while play is running (inRaceTrack).
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"

namespace game {

class CenterRig : public platform::Component {
public:
    platform::Ref<platform::Transform> thisTransform;              // designer: the transform that is moved
    std::vector<platform::Ref<platform::Transform>> centerTargets; // the cars' transforms
    int centerTargetCount = 0;
    // Work values of the latest centre step.
    platform::Vector3 centerPosition;
    int centerLoopIndex = 0;
    int centerLiveCount = 0;  // targets still alive in the latest step
    bool inRaceTrack = false; // the rig moves only while this is true

    void LateUpdate() override;

    void SetTransforms(std::vector<platform::Ref<platform::Transform>> targets);
    // Handler of the game manager's play-running switch.
    void SetInRaceTrack(bool value) { inRaceTrack = value; }
    // Hangs the rig under parent (null: a top-level object), keeping its world position.
    void SetParent(platform::Transform* parent);
    platform::Transform* ThisTransform() const { return thisTransform.Get(); }
};

} // namespace game
