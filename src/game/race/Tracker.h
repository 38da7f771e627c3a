// A car's progress around the track, learnt from the trigger areas of the checkpoints: the
// checkpoint passed last and the one to reach next, the lap count (changed only at the start line,
// in either direction), the respawn point, the race time of each first arrival at a lap count, the
// rank and whether the car has finished. Every change is announced by an event; the player's display
// and the race tracker listen. The car's object survives scene loads and is switched on per race.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/race/Checkpoint.h"
#include "game/race/CheckpointExit.h"
#include "game/race/LevelSetup.h"
#include "game/race/TrackerDisplay.h"
#include "platform/core/ConnectionList.h"
#include "platform/core/Event.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {
class Collider2D;
}

namespace game {

class RaceTracker;

class Tracker : public platform::Component {
public:
    platform::Ref<platform::Transform> thisTransform;   // designer: the car's transform
    platform::Ref<platform::GameObject> thisGameObject; // designer: the car's object
    platform::Ref<LevelSetup> levelSetup;
    platform::Ref<Checkpoint> nextCheckpoint;
    platform::Ref<Checkpoint> lastCheckpoint;
    platform::Ref<platform::Transform> respawnPoint;
    int playerId = 0;
    int rank = 0; // 0 = leading
    int lapCount = 0;
    int nextCheckPointId = 0;
    int lastCheckpointId = 0;
    int touchedEntryId = 0;
    int handledEntryId = -5; // -5 / -3: no area event handled since the last full passage
    int touchedExitId = 0;
    int handledExitId = -3;
    int passedCheckpointId = 0;
    int announcedLap = 0;
    int lapTimeCount = 0;
    bool goodDirection = false;
    bool increase = false; // true = the right way
    bool hasIncreased = false;
    bool hasDecreased = true;
    bool insideEntry = false;
    bool insideExit = false;
    platform::Ref<platform::Transform> startLine;
    platform::Ref<platform::Transform> startLineExit;
    platform::Event<int> changedRank;
    platform::Event<> rankUp;
    platform::Event<> rankDown;
    platform::Event<> lapUp;
    platform::Event<> lapDown;
    platform::Event<int> changedLap;
    platform::Event<int, const std::string&> lapFinished;
    platform::Event<int, int> changedLapTime; // (playerId, lapCount)
    // Entry k: race time at which the lap count first reached k + 1; 0 = not yet.
    std::vector<float> lapTimes;
    bool isDead = false;
    platform::Ref<Checkpoint> touchedCheckpoint;
    platform::Ref<CheckpointExit> touchedExit;
    bool hasFinishedRace = false;

    void Awake() override;

    void SetTransform(platform::Vector3 position, platform::Quaternion rotation);
    // Race build: the display's handlers on the lap and rank events, then a progress reset on level.
    void SetupOnChangedLap(TrackerDisplay* playerHUD, LevelSetup* level);
    // Teardown: a progress reset first (the display shows the fresh lap and rank), then the
    // display's handlers are removed.
    void UnlinkOnChangedLap(TrackerDisplay* playerHUD, LevelSetup* level);
    void SetupOnChangedLapTime(RaceTracker* raceTracker);
    void UnlinkOnChangedLapTime(RaceTracker* raceTracker);
    void SetLapTimeArray(int laps);
    void SetCurLapTime(int index, float time);
    void SetPlayerRank(int newRank);
    // Squared distance from the car to the checkpoint it must reach next.
    float GetDistanceToNextCheckPoint();
    // Every trigger area the car enters (entered = true) or leaves (false).
    void CheckIfTracker(platform::Collider2D* other, bool entered);
    // Handlers of the car engine's death and respawn, in this order on death: OnDeath, ResetCar.
    void OnDeath();
    void ResetCar();
    void OnRespawn();

    platform::Transform* ThisTransform() const { return thisTransform.Get(); }
    platform::GameObject* ThisGameObject() const { return thisGameObject.Get(); }
    int PlayerId() const { return playerId; }
    void SetPlayerId(int value) { playerId = value; }
    int LapCount() const { return lapCount; }
    int NextCheckPointID() const { return nextCheckPointId; }
    const std::vector<float>& LapTimes() const { return lapTimes; }
    void SetLapTimes(std::vector<float> value) { lapTimes = std::move(value); }
    bool HasFinishedRace() const { return hasFinishedRace; }
    void SetHasFinishedRace(bool value) { hasFinishedRace = value; }

private:
    void ResetProgress(LevelSetup* level);
    void HandleCheckpointEvent(bool entered, bool exitArea);
    bool TellDirection(bool entered, bool exitArea);
    void ChangeLap(bool rightWay);
    void AnnounceLap(bool upwards);
    // The car's transform: the designer's, or this object's own when that is missing.
    platform::Transform* CarTransform() const;

    std::string lapText;                   // reused for every lapFinished text
    platform::ConnectionList lapLinks;     // made by SetupOnChangedLap
    platform::ConnectionList lapTimeLinks; // made by SetupOnChangedLapTime
};

} // namespace game
