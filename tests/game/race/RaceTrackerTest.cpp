/*
 * Puts two cars under one RaceTracker and checks ranking, the race clock, lap times and the
 * finish. The fixture hooks Listeners to the tracker's events, so calls land as text in one
 * journal and their order can be compared as well as their content. Tests steer the tracker by
 * writing car fields and running frames, or by setting raceTime and calling SetLapTime; the last
 * test feeds trigger events to the cars instead. New ranks appear only on every fourth frame, so a
 * test has to run frames before it can expect them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestTrack.h"
#include "game/race/RaceTracker.h"
#include "game/race/Tracker.h"
#include "platform/app/Engine.h"
#include "platform/time/Time.h"

using namespace platform;
using namespace racetest;
using game::RaceTracker;
using game::Tracker;

namespace {

using Journal = std::vector<std::string>;

// Stand-ins for the HUD clock, the pause menu and the game manager: they only need the handler names.
struct Listeners : Component {
    // Points at the fixture's journal and is not owned. The handlers use it unchecked, so it is
    // set in the AddComponent callback, before an event can arrive.
    Journal* journal = nullptr;
    void UpdateDisplayTime(float t) { journal->push_back("time " + std::to_string(t)); }
    void SetHasFinishedRace() { journal->push_back("SetHasFinishedRace"); }
    void FinishedRace() { journal->push_back("FinishedRace"); }
    void PlayerFinished(int position, int playerId, float raceTime) {
        journal->push_back("playerFinished " + std::to_string(position) + " " + std::to_string(playerId) +
                           " " + std::to_string(raceTime));
    }
    void Started() { journal->push_back("raceStarted"); }
};

// Two cars on the six-checkpoint test track, a three-lap race, play running.
class RaceTrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        track = BuildTrack(world, 6);
        for (int i = 0; i < 2; ++i) {
            GameObject* carObject = MakeAt(world, "car " + std::to_string(i), {5, 0});
            Tracker* t = carObject->AddComponent<Tracker>(
                [&](Tracker& tr) { tr.thisTransform = carObject->transform(); });
            t->SetupOnChangedLap(nullptr, track.level);
            // The player id equals the index in cars, which is why the tests can use one number
            // for both.
            t->SetPlayerId(i);
            t->SetLapTimeArray(3);
            cars.push_back(t);
        }
        GameObject* referee = world.CreateGameObject("race tracker");
        world.DontDestroyOnLoad(referee);
        race = referee->AddComponent<RaceTracker>();
        listeners = referee->AddComponent<Listeners>([&](Listeners& l) { l.journal = &journal; });
        race->SetupTimeChanged(listeners.Get());
        race->SetupRaceFinishedGameManager(listeners.Get());
        race->SetupRaceFinishedInGameMenu(listeners.Get());
        race->playerFinished.Add(listeners.Get(), &Listeners::PlayerFinished);
        race->raceStarted.Add(listeners.Get(), &Listeners::Started);
        race->SetLapCount(3);
        race->SetPlayerNumber(2);
        race->ResetTime();
        race->SetTracker(cars);
        race->StartRace();
        race->SetIsRaceOnGoing(true);
        // Events raised by the setup are kept apart, so that one test can check them and the
        // others start with an empty journal.
        setupJournal = journal;
        journal.clear();
    }
    void Frames(int n) {
        // Each frame is 1/60 s, so 6 frames stand for 0.1 s of game time.
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60.0);
    }
    // Puts car i on the given lap, heading for checkpoint next, at the given place.
    void Place(int i, int lap, int next, Vector3 where) {
        // Writing the fields directly bypasses the trigger logic, so no lap event is raised. The
        // number and the reference must name the same checkpoint, or the order by checkpoint and
        // the distance would refer to different targets. next is an unchecked index and has to be
        // 0 to 5.
        cars[i]->lapCount = lap;
        cars[i]->nextCheckPointId = next;
        cars[i]->nextCheckpoint = track.checkpoints[static_cast<size_t>(next)];
        cars[i]->thisTransform->SetPosition(where);
    }
    // Indexed by player, not by place: {1, 0} means that car 1 leads.
    std::vector<int> Ranks() const { return {cars[0]->rank, cars[1]->rank}; }

    // Members are destroyed in reverse order, so the journals declared before the engine outlive
    // the components that point at them.
    Journal journal;
    Journal setupJournal;
    Engine engine;
    World& world = engine.GetWorld();
    TestTrack track;
    std::vector<Ref<Tracker>> cars;
    Ref<RaceTracker> race;
    Ref<Listeners> listeners;
};

TEST_F(RaceTrackerTest, BuildResetsTheClockAndStartsTheRace) {
    // ResetTime reports the zeroed clock and StartRace follows it; std::to_string writes six
    // decimals.
    EXPECT_EQ(setupJournal, (Journal{"time 0.000000", "raceStarted"}));
    EXPECT_EQ(race->racingTrackers, cars);
    EXPECT_EQ(race->finishedCount, 0);
}

TEST_F(RaceTrackerTest, RanksByLapThenNextCheckpointThenDistance) {
    struct Case {
        const char* what;
        int lap0, next0;
        Vector3 at0;
        int lap1, next1;
        Vector3 at1;
        std::vector<int> ranks;
    };
    // Checkpoint 2 is at (20, 0), checkpoint 4 at (40, 0).
    const Case cases[] = {
        {"same lap and checkpoint, car 1 nearer", 1, 2, {10, 0}, 1, 2, {18, 0}, {1, 0}},
        {"a lap ahead wins whatever its checkpoint", 2, 1, {5, 0}, 1, 4, {39, 0}, {0, 1}},
        {"a later checkpoint wins although farther", 1, 2, {35, 0}, 1, 4, {0, 0}, {1, 0}},
        {"a lap behind loses although on a later checkpoint", 0, 4, {39, 0}, 1, 2, {0, 0}, {1, 0}},
    };
    // The cases run on the same two cars, so each one starts from the order the case before it
    // left. In the first, the squared distances to (20, 0) are 100 for car 0 and 4 for car 1, so
    // car 1 leads.
    for (const Case& c : cases) {
        Place(0, c.lap0, c.next0, c.at0);
        Place(1, c.lap1, c.next1, c.at1);
        // A whole interval contains exactly one ranking frame, wherever the count stood before.
        Frames(RaceTracker::RankInterval);
        EXPECT_EQ(Ranks(), c.ranks) << c.what;
    }
}

TEST_F(RaceTrackerTest, EqualCarsKeepThePreviousOrder) {
    // Car 1 first by distance...
    Place(0, 1, 2, {10, 0});
    // Car 1 is 5 away from checkpoint 2 and car 0 is 10 away.
    Place(1, 1, 2, {15, 0});
    Frames(RaceTracker::RankInterval);
    ASSERT_EQ(Ranks(), (std::vector<int>{1, 0}));
    // ...then exactly as near as car 0 (mirrored): it stays first, not player order.
    Place(1, 1, 2, {20, 10});
    // Both cars are now 10 away from (20, 0), so lap, checkpoint and distance all tie and only the
    // order of the previous ranking can decide.
    Place(0, 1, 2, {20, -10});
    Frames(RaceTracker::RankInterval);
    EXPECT_EQ(Ranks(), (std::vector<int>{1, 0}));
    // The list itself is kept in rank order, which is how the previous order survives to the next
    // ranking.
    EXPECT_EQ(race->racingTrackers, (std::vector<Ref<Tracker>>{cars[1], cars[0]}));
}

TEST_F(RaceTrackerTest, RanksOnlyEveryFourthFrameAndTheRhythmCarriesAcrossRaces) {
    Place(1, 2, 1, {5, 0});
    Frames(RaceTracker::RankInterval - 1);
    // No ranking has run yet, so both cars still hold the 0 from their setup.
    EXPECT_EQ(Ranks(), (std::vector<int>{0, 0}));
    Frames(1);
    EXPECT_EQ(Ranks(), (std::vector<int>{1, 0}));

    // Two frames of the next interval pass before the reset. As ResetTime and SetTracker leave the
    // frame count alone, the next ranking comes two frames later, not four.
    Frames(2);
    race->ResetTime();
    race->SetTracker(cars);
    Place(0, 3, 1, {5, 0});
    Frames(1);
    EXPECT_EQ(Ranks(), (std::vector<int>{1, 0})); // frame 3 of the rhythm
    Frames(1);
    EXPECT_EQ(Ranks(), (std::vector<int>{0, 1}));
}

TEST_F(RaceTrackerTest, ClockAdvancesWithGameTimeOnlyWhileTheRaceIsOnGoing) {
    Frames(6);
    EXPECT_NEAR(race->raceTime, 0.1f, 1e-4f);
    // The clock handler is called once per frame.
    EXPECT_EQ(journal.size(), 6u);

    // Paused: the game manager clears the flag and stops the game clock.
    Place(1, 2, 1, {5, 0});
    race->SetIsRaceOnGoing(false);
    // The time scale is a static setting, not part of the fixture's race, so it is put back to 1
    // further down.
    Time::SetTimeScale(0);
    journal.clear();
    // Eight frames span two ranking frames, and car 1 now has more laps, so a ranking during the
    // pause would show as {1, 0}.
    Frames(8);
    EXPECT_NEAR(race->raceTime, 0.1f, 1e-4f);
    EXPECT_TRUE(journal.empty());
    // At frame 4 both cars stood at (5, 0) with equal progress, which left them in player order.
    EXPECT_EQ(Ranks(), (std::vector<int>{0, 1})); // as ranked at frame 4, before the pause

    // A stopped game clock alone already keeps the race clock still.
    race->SetIsRaceOnGoing(true);
    Frames(3);
    EXPECT_NEAR(race->raceTime, 0.1f, 1e-4f);
    Time::SetTimeScale(1);
    Frames(3);
    EXPECT_NEAR(race->raceTime, 0.15f, 1e-4f);
}

TEST_F(RaceTrackerTest, LapTimesOfAThreeLapRaceAndTheFinish) {
    struct Step {
        float clock;
        int lap;
        std::vector<float> times;
        Journal events;
    };
    // lap is the number of laps completed and its time goes into entry lap - 1, so lap 3 fills
    // entry 2. The values are readings of the race clock, not durations of single laps. Laps 0 and
    // 4 have no entry in this race and change nothing.
    const Step steps[] = {
        {10, 1, {10, 0, 0}, {}},
        {20, 2, {10, 20, 0}, {}},
        {30, 3, {10, 20, 30}, {"playerFinished 0 1 30.000000"}},
        {40, 4, {10, 20, 30}, {}}, // beyond the race's laps
        {45, 0, {10, 20, 30}, {}},
        {50, 3, {10, 20, 30}, {}}, // finished already
    };
    for (const Step& s : steps) {
        journal.clear();
        race->raceTime = s.clock;
        race->SetLapTime(1, s.lap);
        EXPECT_EQ(cars[1]->LapTimes(), s.times) << "lap " << s.lap;
        EXPECT_EQ(journal, s.events) << "lap " << s.lap;
    }
    EXPECT_TRUE(cars[1]->HasFinishedRace());
    // One of two players is in, so neither FinishedRace nor SetHasFinishedRace was raised.
    EXPECT_EQ(race->finishedCount, 1);
}

TEST_F(RaceTrackerTest, ACarBackOnAnEarlierLapKeepsItsFirstTimes) {
    // The car falls back and reaches laps 1 and 2 again at 25 and 30. Entries 0 and 1 already hold
    // 10 and 20 and are not overwritten; lap 3 is never reached, so entry 2 stays 0.
    const std::pair<float, int> arrivals[] = {{10, 1}, {20, 2}, {25, 1}, {30, 2}};
    for (auto [clock, lap] : arrivals) {
        race->raceTime = clock;
        race->SetLapTime(0, lap);
    }
    EXPECT_EQ(cars[0]->LapTimes(), (std::vector<float>{10, 20, 0}));
}

TEST_F(RaceTrackerTest, TwoPlayersFinishInTurnAndOnlyTheSecondEndsTheRace) {
    Place(0, 2, 4, {39, 0});
    Place(1, 2, 2, {18, 0});
    Frames(RaceTracker::RankInterval);
    ASSERT_EQ(Ranks(), (std::vector<int>{0, 1}));
    journal.clear();

    race->raceTime = 30;
    race->SetLapTime(0, 3);
    EXPECT_EQ(journal, (Journal{"playerFinished 0 0 30.000000"}));
    // The finished car keeps its rank whatever happens to it; the other ranks behind it even when
    // it would be ahead by the keys.
    Place(0, 0, 1, {0, 0});
    Place(1, 3, 4, {39, 0});
    Frames(RaceTracker::RankInterval);
    EXPECT_EQ(Ranks(), (std::vector<int>{0, 1}));

    journal.clear();
    race->raceTime = 35;
    race->SetLapTime(1, 3);
    // The second finish reaches the player number of 2: the player is announced first, then the
    // two end-of-race handlers run, and the list of racing cars is emptied.
    EXPECT_EQ(journal, (Journal{"playerFinished 1 1 35.000000", "FinishedRace", "SetHasFinishedRace"}));
    EXPECT_TRUE(race->racingTrackers.empty());
}

TEST_F(RaceTrackerTest, OnePlayerEndsTheRaceAtOnce) {
    // The race ends when the number of finishers reaches this value, so it has to match the list
    // handed to SetTracker.
    race->SetPlayerNumber(1);
    race->SetTracker({cars[0]});
    race->raceTime = 12;
    race->SetLapTime(0, 3);
    EXPECT_EQ(journal, (Journal{"playerFinished 0 0 12.000000", "FinishedRace", "SetHasFinishedRace"}));
}

TEST_F(RaceTrackerTest, UnknownPlayersAndGoneCarsAreSkipped) {
    race->SetLapTime(5, 1);
    race->SetLapTime(-1, 1);
    world.DestroyImmediate(cars[1]->gameObject());
    // Lap 3 would be a finish for a living car 1; here it must leave no playerFinished entry.
    race->SetLapTime(1, 3);
    Frames(RaceTracker::RankInterval);
    EXPECT_EQ(journal.size(), static_cast<size_t>(RaceTracker::RankInterval)); // clock ticks only
    EXPECT_EQ(race->racingTrackers.size(), 1u);
}

TEST_F(RaceTrackerTest, CarsDrivenThroughTheCheckpointsFinishAOneLapRace) {
    // The lap arrays keep the three entries made in SetUp, so the finish time is followed by two
    // zeros below.
    race->SetLapCount(1);
    // SetUp leaves this link out; with it, a lap counted by a car reaches SetLapTime by itself.
    for (Ref<Tracker>& car : cars) car->SetupOnChangedLapTime(race);
    // Entering the area before the exit area is what marks the right direction.
    auto drive = [&](Tracker* car, int i) {
        car->CheckIfTracker(track.areas[i], true);
        car->CheckIfTracker(track.exits[i], true);
        car->CheckIfTracker(track.areas[i], false);
        car->CheckIfTracker(track.exits[i], false);
    };
    // Backwards over the line at the start: no lap, no time.
    cars[1]->CheckIfTracker(track.exits[0], true);
    cars[1]->CheckIfTracker(track.areas[0], true);
    cars[1]->CheckIfTracker(track.exits[0], false);
    cars[1]->CheckIfTracker(track.areas[0], false);
    EXPECT_TRUE(journal.empty());

    Frames(30);
    journal.clear();
    for (int i = 1; i < 6; ++i) drive(cars[1], i);
    drive(cars[1], 0);
    // No frame runs between the finish and this read, so the clock still has the value that was
    // announced and the texts match exactly.
    const float finishTime = race->raceTime;
    EXPECT_EQ(journal, (Journal{"playerFinished 0 1 " + std::to_string(finishTime)}));
    EXPECT_EQ(cars[1]->LapTimes(), (std::vector<float>{finishTime, 0, 0}));
    Frames(30);
    journal.clear();
    for (int i = 1; i < 6; ++i) drive(cars[0], i);
    drive(cars[0], 0);
    EXPECT_EQ(journal, (Journal{"playerFinished 1 0 " + std::to_string(race->raceTime), "FinishedRace",
                                "SetHasFinishedRace"}));
}

} // namespace
