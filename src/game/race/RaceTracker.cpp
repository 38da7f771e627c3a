#include "game/race/RaceTracker.h"

#include <algorithm>

#include "platform/time/Time.h"

namespace game {

void RaceTracker::Update() {
    if (!isRaceOnGoing) return;
    // The counter is not reset between races; the rhythm just carries on.
    frameCounter += 1;
    if (frameCounter % RankInterval == 0) {
        frameCounter = 0;
        RankTrackers();
    }
    raceTime += platform::Time::DeltaTime();
    timeChanged.Invoke(raceTime);
}

void RaceTracker::ResetTime() {
    raceTime = 0.0f;
    finishedCount = 0;
    timeChanged.Invoke(0.0f);
}

void RaceTracker::SetTracker(const std::vector<platform::Ref<Tracker>>& raceTrackers) {
    trackers = raceTrackers;
    racingTrackers = raceTrackers;
    rankScratch.reserve(racingTrackers.size());
}

void RaceTracker::RankTrackers() {
    // Cars whose object is gone take no part.
    std::erase_if(racingTrackers, [](const platform::Ref<Tracker>& t) { return !t; });
    rankScratch.clear();
    for (const platform::Ref<Tracker>& t : racingTrackers)
        rankScratch.push_back(
            {t.Get(), t->LapCount(), t->NextCheckPointID(), t->GetDistanceToNextCheckPoint()});
    // Insertion sort: stable (equal cars keep the previous ranking's order) and free of allocation;
    // there are never more than a couple of cars.
    auto ahead = [](const RankEntry& a, const RankEntry& b) {
        if (a.lapCount != b.lapCount) return a.lapCount > b.lapCount;
        if (a.nextCheckPointId != b.nextCheckPointId) return a.nextCheckPointId > b.nextCheckPointId;
        return a.distance < b.distance;
    };
    for (size_t i = 1; i < rankScratch.size(); ++i) {
        RankEntry moving = rankScratch[i];
        size_t j = i;
        for (; j > 0 && ahead(moving, rankScratch[j - 1]); --j) rankScratch[j] = rankScratch[j - 1];
        rankScratch[j] = moving;
    }
    for (size_t i = 0; i < rankScratch.size(); ++i) racingTrackers[i] = rankScratch[i].tracker;
    // Finished cars keep their ranks; the racing ones line up behind them. A rank handler may end
    // a car's race, so work from the sorted copy.
    for (size_t i = 0; i < rankScratch.size(); ++i)
        rankScratch[i].tracker->SetPlayerRank(static_cast<int>(i) + finishedCount);
}

void RaceTracker::SetLapTime(int playerId, int newLapCount) {
    if (newLapCount < 1 || newLapCount - 1 >= lapCount) return;
    if (playerId < 0 || playerId >= static_cast<int>(trackers.size())) return;
    Tracker* car = trackers[static_cast<size_t>(playerId)].Get();
    if (!car) return;
    const int k = newLapCount - 1;
    const std::vector<float>& times = car->LapTimes();
    // A car back at a lap count it has reached before keeps its first time.
    if (k < static_cast<int>(times.size()) && times[static_cast<size_t>(k)] != 0.0f) return;
    car->SetCurLapTime(k, raceTime);
    if (car->HasFinishedRace() || k + 1 < lapCount) return;
    car->SetHasFinishedRace(true);
    std::erase_if(racingTrackers, [car](const platform::Ref<Tracker>& t) { return t.Get() == car; });
    playerFinished.Invoke(finishedCount, playerId, raceTime);
    finishedCount += 1;
    if (finishedCount >= playerNumber) raceFinished.Invoke();
}

} // namespace game
