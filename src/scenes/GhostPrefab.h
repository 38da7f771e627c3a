// GhostPrefab: the objects of the ghost of a track's best run. Build makes one player's ghost car
// (persistent, switched off until a race shows it): a body and an outline sprite and a line for
// the rope, all on that player's view layer and drawn under the real cars, tinted translucent
// ("ghost.alpha" in tuning.json). AddRecorder puts the GhostRecorder on a car ("ghost.sampleRate",
// "ghost.maxSeconds").
#pragma once

#include "platform/core/Ref.h"

namespace platform {
class GameObject;
class World;
} // namespace platform

namespace game {
class GhostCar;
class GhostRecorder;
class RaceTracker;
} // namespace game

namespace scenes {

class Tuning;

class GhostPrefab {
public:
    static constexpr int bodyOrder = 8; // under the cars' outline (9) and body (10)
    static constexpr int outlineOrder = 7;
    static constexpr int ropeOrder = 6;

    static game::GhostCar* Build(platform::World& world, int playerIndex, game::RaceTracker* raceTracker,
                                 float ropeWidth, const Tuning& tuning);
    static game::GhostRecorder* AddRecorder(platform::GameObject* car, game::RaceTracker* raceTracker,
                                            const Tuning& tuning);
};

} // namespace scenes
