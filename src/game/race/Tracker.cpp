#include "game/race/Tracker.h"

#include <limits>

#include "game/race/GameMath.h"
#include "game/race/RaceTracker.h"
#include "game/race/TimeFormatter.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/World.h"

namespace game {

void Tracker::Awake() {
    // The car belongs to the game, not to a track: the game manager switches it on for each race.
    world()->DontDestroyOnLoad(gameObject());
    gameObject()->SetActive(false);
}

platform::Transform* Tracker::CarTransform() const {
    return thisTransform ? thisTransform.Get() : transform();
}

void Tracker::SetTransform(platform::Vector3 position, platform::Quaternion rotation) {
    CarTransform()->SetPositionAndRotation(position, rotation);
}

void Tracker::SetupOnChangedLap(TrackerDisplay* playerHUD, LevelSetup* level) {
    if (playerHUD) {
        lapLinks += changedLap.Connect(playerHUD, &TrackerDisplay::UpdateLapText);
        lapLinks += changedRank.Connect(playerHUD, &TrackerDisplay::UpdateRankText);
        lapLinks += rankUp.Connect(playerHUD, &TrackerDisplay::RankUpAnimation);
        lapLinks += rankDown.Connect(playerHUD, &TrackerDisplay::RankDownAnimation);
        lapLinks += lapUp.Connect(playerHUD, &TrackerDisplay::LapUpAnimation);
        lapLinks += lapDown.Connect(playerHUD, &TrackerDisplay::LapDownAnimation);
    }
    levelSetup = level;
    ResetProgress(level);
}

void Tracker::UnlinkOnChangedLap(TrackerDisplay* playerHUD, LevelSetup* level) {
    ResetProgress(level ? level : levelSetup.Get());
    lapLinks.Release(playerHUD);
}

void Tracker::SetupOnChangedLapTime(RaceTracker* raceTracker) {
    lapTimeLinks += changedLapTime.Connect(raceTracker, &RaceTracker::SetLapTime);
}

void Tracker::UnlinkOnChangedLapTime(RaceTracker* raceTracker) {
    lapTimeLinks.Release(raceTracker);
}

void Tracker::ResetProgress(LevelSetup* level) {
    Checkpoint* startCheckpoint =
        level && !level->Checkpoints().empty() ? level->Checkpoints()[0].Get() : nullptr;
    startLine = startCheckpoint ? startCheckpoint->GetThisTransform() : nullptr;
    startLineExit = level ? level->StartLineExit() : nullptr;
    rank = 0;
    lapCount = 0;
    announcedLap = 0;
    touchedEntryId = 0;
    touchedExitId = 0;
    passedCheckpointId = 0;
    handledEntryId = -5;
    handledExitId = -3;
    // As if the car had just crossed the start line the wrong way (outside both areas, a lap just
    // taken away): a wrong-way crossing right after the start changes nothing. Were the car counted
    // inside the areas, the first event of a backwards crossing (entering the exit area "while in the
    // checkpoint area") would read as a right-way crossing and add a lap.
    insideEntry = false;
    insideExit = false;
    hasIncreased = false;
    hasDecreased = true;
    isDead = false;
    hasFinishedRace = false;
    Checkpoint* first = level ? level->GetNextCheckPoint(0) : nullptr;
    touchedCheckpoint = first;
    lastCheckpoint = first;
    nextCheckpoint = first;
    lastCheckpointId = first ? first->Id() : 0;
    nextCheckPointId = lastCheckpointId;
    // Until the car passes a checkpoint with a spawn point, ResetCar leaves it where it is.
    respawnPoint = CarTransform();
    changedRank.Invoke(0);
    changedLap.Invoke(0);
}

void Tracker::SetLapTimeArray(int laps) {
    lapTimeCount = laps > 0 ? laps : 0;
    lapTimes.assign(static_cast<size_t>(lapTimeCount), 0.0f);
}

void Tracker::SetCurLapTime(int index, float time) {
    if (index < 0 || index >= lapTimeCount || index >= static_cast<int>(lapTimes.size())) return;
    lapTimes[static_cast<size_t>(index)] = time;
}

void Tracker::SetPlayerRank(int newRank) {
    if (newRank == rank) return;
    if (newRank > rank)
        rankDown.Invoke();
    else
        rankUp.Invoke();
    rank = newRank;
    changedRank.Invoke(newRank);
}

float Tracker::GetDistanceToNextCheckPoint() {
    // Without a checkpoint to reach (no race built) the car counts as infinitely far away.
    if (!nextCheckpoint) return std::numeric_limits<float>::max();
    return nextCheckpoint->GetClosestCheckPointPosition(CarTransform()->Position());
}

void Tracker::CheckIfTracker(platform::Collider2D* other, bool entered) {
    if (isDead || !other || !other->gameObject()) return;
    if (Checkpoint* checkpoint = other->GetComponent<Checkpoint>()) {
        touchedCheckpoint = checkpoint;
        touchedEntryId = checkpoint->Id();
        if (touchedEntryId == handledEntryId) return;
        handledEntryId = touchedEntryId;
        HandleCheckpointEvent(entered, false);
        return;
    }
    CheckpointExit* exit = other->GetComponent<CheckpointExit>();
    // An exit area that names no checkpoint cannot be placed on the track; it counts as scenery.
    if (!exit || !exit->Checkpoint()) {
        touchedCheckpoint = nullptr;
        return;
    }
    touchedExit = exit;
    touchedCheckpoint = exit->Checkpoint();
    touchedExitId = touchedCheckpoint->Id();
    if (touchedExitId == handledExitId) return;
    handledExitId = touchedExitId;
    HandleCheckpointEvent(entered, true);
}

void Tracker::HandleCheckpointEvent(bool entered, bool exitArea) {
    if (exitArea)
        insideExit = entered;
    else
        insideEntry = entered;
    // Both areas must have reported the same checkpoint before the passage tells anything.
    if (touchedEntryId != touchedExitId) return;
    const int id = touchedEntryId;
    if (id != passedCheckpointId) {
        passedCheckpointId = id;
        hasIncreased = false;
        hasDecreased = false;
    }
    goodDirection = TellDirection(entered, exitArea);
    if (levelSetup) {
        nextCheckpoint = levelSetup->GetNextCheckPoint(id);
        nextCheckPointId = nextCheckpoint ? nextCheckpoint->Id() : 0;
    }
    if (touchedCheckpoint) {
        lastCheckpoint = touchedCheckpoint;
        lastCheckpointId = touchedCheckpoint->Id();
        if (platform::Transform* spawn = touchedCheckpoint->GetSpawnPoint()) respawnPoint = spawn;
    }
    if (goodDirection && id == 0) ChangeLap(increase);
    handledEntryId = -5;
    handledExitId = -3;
}

bool Tracker::TellDirection(bool entered, bool exitArea) {
    // Driving the right way: enter the checkpoint area, enter the exit area, leave the checkpoint
    // area, leave the exit area. Being inside the other area at the moment of an event gives away
    // which of the two orders the car is in.
    if (exitArea && entered && insideEntry) {
        increase = true;
        return true;
    }
    if (!exitArea && !entered && insideExit) {
        increase = true;
        return true;
    }
    if (exitArea && !entered && insideEntry) {
        increase = false;
        return true;
    }
    if (!exitArea && entered && insideExit) {
        increase = false;
        return true;
    }
    return false;
}

void Tracker::ChangeLap(bool rightWay) {
    if (rightWay) {
        if (hasIncreased) return;
        const int oldLapCount = lapCount;
        hasIncreased = true;
        hasDecreased = false;
        lapCount += 1;
        if (lapCount >= 1 && !lapFinished.Empty() && oldLapCount >= 0 &&
            oldLapCount < static_cast<int>(lapTimes.size())) {
            TimeFormatter::FormatTime(lapTimes[static_cast<size_t>(oldLapCount)], lapText);
            lapFinished.Invoke(0, lapText);
        }
        AnnounceLap(true);
        return;
    }
    if (hasDecreased) return;
    hasIncreased = false;
    hasDecreased = true;
    lapCount -= 1;
    AnnounceLap(false);
}

void Tracker::AnnounceLap(bool upwards) {
    if (announcedLap == lapCount) return;
    if (upwards)
        lapUp.Invoke();
    else
        lapDown.Invoke();
    announcedLap = lapCount;
    changedLap.Invoke(lapCount);
    changedLapTime.Invoke(playerId, lapCount);
}

void Tracker::OnDeath() {
    isDead = true;
    if (lastCheckpointId != 0 || !startLine || !startLineExit || !insideExit) return;
    const platform::Vector3 car = CarTransform()->Position();
    // Destroyed while still in the start line's exit area after crossing it: that lap is lost again.
    if (GameMath::SquaredDistance(car, startLineExit->Position()) <
        GameMath::SquaredDistance(car, startLine->Position())) {
        hasIncreased = false;
        hasDecreased = false;
        ChangeLap(false);
    }
}

void Tracker::ResetCar() {
    if (!respawnPoint) return;
    CarTransform()->SetPositionAndRotation(respawnPoint->Position(), respawnPoint->Rotation());
}

void Tracker::OnRespawn() {
    isDead = false;
    hasIncreased = false;
    hasDecreased = false;
}

} // namespace game
