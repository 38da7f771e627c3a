// The layout of the loaded track scene: which track it is, where the cars and the shared camera
// rigs start, the point just past the start line and the checkpoints in driving order (entry 0 is
// the start and finish line). There is one per track scene; it keeps itself in Instance.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "game/flow/RaceTrack.h"
#include "game/race/Checkpoint.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace game {

class LevelSetup : public platform::Component {
public:
    static inline platform::Ref<LevelSetup> Instance;

    std::optional<RaceTrack> raceTrack;                                // designer; empty: no race track
    std::vector<platform::Ref<platform::Transform>> startingPositions; // designer; car i starts at i
    platform::Ref<platform::Transform> startLineExit;                  // designer
    platform::Ref<platform::Transform> cameraStartingPosition;         // designer
    std::vector<platform::Ref<Checkpoint>> checkpoints;                // designer, in driving order
    int lastCheckpointIndex = 0;

    void Awake() override;

    bool IsRaceTrack() const { return raceTrack.has_value(); }
    // Gives checkpoint i the number i, routes and exit areas included.
    void SetUpCheckPointIds();
    // The checkpoint to reach after checkpoint id; null only when the level has no checkpoints.
    Checkpoint* GetNextCheckPoint(int id) const;
    const std::vector<platform::Ref<platform::Transform>>& GetStartingPosition() const {
        return startingPositions;
    }
    platform::Transform* GetCameraStartingPosition() const { return cameraStartingPosition.Get(); }

    platform::Transform* StartLineExit() const { return startLineExit.Get(); }
    void SetStartLineExit(platform::Transform* value) { startLineExit = value; }
    const std::vector<platform::Ref<Checkpoint>>& Checkpoints() const { return checkpoints; }
    void SetCheckpoints(std::vector<platform::Ref<Checkpoint>> value) { checkpoints = std::move(value); }
};

} // namespace game
