// The race-wide referee: runs the race clock, ranks the cars still racing every fourth frame,
// records the race time at which each car first reaches each lap count, declares a car finished when
// its lap count first reaches the race's lap count, and the race over when every player has
// finished. Lives as long as the game; the game manager hands it the cars of each race and switches
// it on and off through its play-state event.
#pragma once

#include <vector>

#include "game/race/Tracker.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace game {

class RaceTracker : public platform::Component {
public:
    static constexpr int RankInterval = 4; // frames between two rankings

    std::vector<platform::Ref<Tracker>> trackers;       // index = player id
    std::vector<platform::Ref<Tracker>> racingTrackers; // not finished, in the latest ranking's order
    int finishedCount = 0;
    int frameCounter = 0;
    platform::Event<float> timeChanged; // (raceTime)
    platform::Event<> raceFinished;
    platform::Event<> raceStarted;
    platform::Event<int, int, float> playerFinished; // (finishPosition, playerId, raceTime)
    float raceTime = 0.0f;
    int lapCount = 0;
    int playerNumber = 0;
    bool isRaceOnGoing = false;

    void Update() override;

    void SetLapCount(int laps) { lapCount = laps; }
    void SetPlayerNumber(int count) { playerNumber = count; }
    void ResetTime();
    void SetTracker(const std::vector<platform::Ref<Tracker>>& raceTrackers);
    void StartRace() { raceStarted.Invoke(); }
    void SetIsRaceOnGoing(bool value) { isRaceOnGoing = value; }
    // Handler of every car's changedLapTime.
    void SetLapTime(int playerId, int newLapCount);

    // Subscriptions that last for the whole game. Written against the handler names, so any HUD,
    // pause menu or game manager with these handlers fits.
    template <typename HUD> void SetupTimeChanged(HUD* hud) { timeChanged.Add(hud, &HUD::UpdateDisplayTime); }
    template <typename IngameMenu> void SetupRaceFinishedInGameMenu(IngameMenu* menu) {
        raceFinished.Add(menu, &IngameMenu::SetHasFinishedRace);
    }
    template <typename GameManager> void SetupRaceFinishedGameManager(GameManager* manager) {
        raceFinished.Add(manager, &GameManager::FinishedRace);
    }

private:
    void RankTrackers();

    struct RankEntry {
        Tracker* tracker;
        int lapCount;
        int nextCheckPointId;
        float distance;
    };
    std::vector<RankEntry> rankScratch; // reused by every ranking
};

} // namespace game
