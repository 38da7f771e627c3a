#include "game/race/LevelSetup.h"

#include "platform/scene/World.h"

namespace game {

void LevelSetup::Awake() {
    // The Ref reads null once the previous track scene is gone, so a new scene takes over.
    if (!Instance) {
        Instance = this;
        return;
    }
    if (Instance.Get() != this) world()->DestroyImmediate(gameObject());
}

void LevelSetup::SetUpCheckPointIds() {
    for (size_t i = 0; i < checkpoints.size(); ++i)
        if (checkpoints[i]) checkpoints[i]->SetId(static_cast<int>(i));
    lastCheckpointIndex = static_cast<int>(checkpoints.size()) - 1;
}

Checkpoint* LevelSetup::GetNextCheckPoint(int id) const {
    if (checkpoints.empty()) return nullptr;
    // Less than the last index: past the second-to-last checkpoint a car already heads for the start
    // line, so the closing stretch of a lap is ranked by the distance to the line.
    if (id + 1 < lastCheckpointIndex && id + 1 >= 0 && id + 1 < static_cast<int>(checkpoints.size()))
        return checkpoints[static_cast<size_t>(id + 1)].Get();
    return checkpoints[0].Get();
}

} // namespace game
