/*
 * Moves a transform to the average position of its live targets in each LateUpdate while
 * inRaceTrack is set. SetTransforms replaces the whole target list, and the step skips entries
 * that no longer resolve. Cars at x 2 and 6 put the rig at 4; if the second goes, it jumps to 2.
 */
#include "game/camera/CenterRig.h"

#include <algorithm>
#include <utility>

#include "game/race/GameConstants.h"
#include "platform/scene/Transform.h"

namespace game {

void CenterRig::SetTransforms(std::vector<platform::Ref<platform::Transform>> targets) {
    centerTargets = std::move(targets);
    centerTargetCount = static_cast<int>(centerTargets.size());
}

void CenterRig::SetParent(platform::Transform* parent) {
    if (platform::Transform* rig = thisTransform.Get()) rig->SetParent(parent);
}

void CenterRig::LateUpdate() {
    if (!inRaceTrack) return;
    platform::Transform* rig = thisTransform.Get();
    if (!rig) return;

    // A car that has gone is left out of the mean rather than counted at the origin.
    centerPosition = GameConstants::zeroVector;
    centerLiveCount = 0;
    // Both members are public and can disagree, so the smaller bounds the index.
    const int count = std::min(centerTargetCount, static_cast<int>(centerTargets.size()));
    for (centerLoopIndex = 0; centerLoopIndex < count; ++centerLoopIndex) {
        const platform::Transform* target = centerTargets[static_cast<size_t>(centerLoopIndex)].Get();
        if (!target) continue;
        centerPosition += target->Position();
        ++centerLiveCount;
    }
    // With no live target the rig keeps its last place, and the division by zero is avoided.
    if (centerLiveCount == 0) return;
    centerPosition = centerPosition / static_cast<float>(centerLiveCount);
    rig->SetPosition({centerPosition.x, centerPosition.y, rig->Position().z});
}

} // namespace game
