/*
 * Feeds one Tracker with trigger events by hand and checks how it counts laps, picks the next
 * checkpoint and respawn point, announces ranks and lap times, and reacts to death, reset and
 * unlinking. Events enter through CheckIfTracker, and the order in which a checkpoint's area and
 * exit area are entered tells the right way from the wrong way. The display and the lap listener
 * write into one shared journal, so the tests also pin the order of calls across both. Progress
 * carries over from one crossing to the next, so the order of the steps inside a test matters.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "TestTrack.h"
#include "game/race/RaceTracker.h"
#include "game/race/Tracker.h"
#include "platform/app/Engine.h"

using namespace platform;
using namespace racetest;
using game::Checkpoint;
using game::Tracker;

namespace {

using Journal = std::vector<std::string>;

// Stands in for the race tracker and any other listener of the lap events.
struct LapListener : Component {
    // Borrowed from the fixture and used unchecked, so it is set in the AddComponent callback,
    // before the listener is added to an event.
    Journal* journal = nullptr;
    void LapTime(int playerId, int lap) {
        journal->push_back("changedLapTime " + std::to_string(playerId) + " " + std::to_string(lap));
    }
    // Linked only by the test that looks at lapFinished; in the other tests that event leaves no
    // trace in the journal.
    void Finished(int zero, const std::string& text) {
        journal->push_back("lapFinished " + std::to_string(zero) + " " + text);
    }
};

// Six checkpoints 0..5 along x; checkpoint 3 has a spawn point. The car starts just past the start
// line as player 1 of a three-lap race.
class TrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        track = BuildTrack(world, 6, {3});
        GameObject* carObject = MakeAt(world, "car", {5, 0});
        car = carObject->transform();
        tracker = carObject->AddComponent<Tracker>([&](Tracker& t) {
            t.thisTransform = carObject->transform();
            t.thisGameObject = carObject;
        });
        GameObject* hud = world.CreateGameObject("hud");
        display = hud->AddComponent<RecordingDisplay>([&](RecordingDisplay& d) { d.journal = &journal; });
        listener = hud->AddComponent<LapListener>([&](LapListener& l) { l.journal = &journal; });
        // Added before SetupOnChangedLap, so the setup journal would show it if a reset raised
        // this event.
        tracker->changedLapTime.Add(listener.Get(), &LapListener::LapTime);
        tracker->SetPlayerId(1);
        tracker->SetLapTimeArray(3);
        tracker->SetupOnChangedLap(display, track.level);
        // The calls made by the setup are stored separately, and each test starts with an empty
        // journal.
        setupJournal = journal;
        journal.clear();
    }

    void Enter(const Ref<Collider2D>& area) { tracker->CheckIfTracker(area, true); }
    void Leave(const Ref<Collider2D>& area) { tracker->CheckIfTracker(area, false); }
    // The two areas overlap in time: the car reaches the exit area while it is still inside the
    // checkpoint area.
    void RightWay(int i) {
        Enter(track.areas[i]);
        Enter(track.exits[i]);
        Leave(track.areas[i]);
        Leave(track.exits[i]);
    }
    // The mirror image of RightWay: the exit area is entered and left first.
    void WrongWay(int i) {
        Enter(track.exits[i]);
        Enter(track.areas[i]);
        Leave(track.exits[i]);
        Leave(track.areas[i]);
    }
    // Journal of one lap announcement for player 1.
    static Journal LapUp(int lap) {
        // The sequence is part of the check: animation, then lap text, then the lap-time event
        // with the player id 1 from SetUp.
        return {"LapUpAnimation", "UpdateLapText " + std::to_string(lap),
                "changedLapTime 1 " + std::to_string(lap)};
    }
    static Journal LapDown(int lap) {
        return {"LapDownAnimation", "UpdateLapText " + std::to_string(lap),
                "changedLapTime 1 " + std::to_string(lap)};
    }

    // Declared before the engine and so destroyed after it, which keeps the pointers held by the
    // display and the listener valid during teardown.
    Journal journal;
    Journal setupJournal;
    Engine engine;
    World& world = engine.GetWorld();
    TestTrack track;
    Ref<Transform> car;
    Ref<Tracker> tracker;
    Ref<RecordingDisplay> display;
    Ref<LapListener> listener;
};

TEST_F(TrackerTest, CreationKeepsTheCarAcrossScenesAndSwitchesItOff) {
    // An inactive car still takes direct calls, which is how the other tests drive it without
    // running frames.
    EXPECT_FALSE(tracker->gameObject()->ActiveSelf());
    EXPECT_EQ(tracker->gameObject()->SceneIndex(), GameObject::kPersistentScene);
}

TEST_F(TrackerTest, SetupResetsProgressAndAnnouncesOnlyRankAndLap) {
    // A reset refreshes both texts but plays no animation and raises no changedLapTime.
    EXPECT_EQ(setupJournal, (Journal{"UpdateRankText 0", "UpdateLapText 0"}));
    EXPECT_EQ(tracker->LapCount(), 0);
    EXPECT_EQ(tracker->nextCheckpoint.Get(), track.checkpoints[1].Get());
    // After a reset, checkpoint 1 counts both as next and as last, although the car has passed
    // nothing yet.
    EXPECT_EQ(tracker->lastCheckpoint.Get(), track.checkpoints[1].Get());
    EXPECT_EQ(tracker->NextCheckPointID(), 1);
    EXPECT_EQ(tracker->lastCheckpointId, 1);
    // Until a checkpoint with a spawn point is passed, the car's own transform serves as the
    // respawn point.
    EXPECT_EQ(tracker->respawnPoint.Get(), car.Get());
    EXPECT_EQ(tracker->startLine.Get(), track.checkpoints[0]->transform());
    EXPECT_EQ(tracker->startLineExit.Get(), track.level->StartLineExit());
    EXPECT_EQ(tracker->LapTimes(), (std::vector<float>{0, 0, 0}));
    // From (5, 0) to checkpoint 1 at (10, 0), squared.
    car->SetPosition({7, 4});
    // The car was moved to (7, 4): 3 squared plus 4 squared is 25.
    EXPECT_FLOAT_EQ(tracker->GetDistanceToNextCheckPoint(), 25.0f);
}

TEST_F(TrackerTest, RightWayCrossingAfterAResetCountsOnceAtTheExitArea) {
    struct Step {
        bool exitArea;
        bool entered;
        Journal expected;
    };
    // These are the four events of a right-way crossing, one at a time. The lap is counted on
    // entering the exit area, and leaving either area must not count it again.
    const Step steps[] = {{false, true, {}}, {true, true, LapUp(1)}, {false, false, {}}, {true, false, {}}};
    for (const Step& s : steps) {
        journal.clear();
        tracker->CheckIfTracker(s.exitArea ? track.exits[0] : track.areas[0], s.entered);
        EXPECT_EQ(journal, s.expected) << (s.entered ? "enter " : "leave ") << (s.exitArea ? "exit" : "area");
    }
    EXPECT_EQ(tracker->LapCount(), 1);
    EXPECT_EQ(tracker->lastCheckpointId, 0);
    EXPECT_EQ(tracker->NextCheckPointID(), 1);
}

TEST_F(TrackerTest, WrongWayAfterRightWayTakesTheLapBackAndRightWayAddsItAgain) {
    RightWay(0);
    journal.clear();
    WrongWay(0);
    // The lap-time event is raised on the way down too, with the reduced lap number.
    EXPECT_EQ(journal, LapDown(0));
    EXPECT_EQ(tracker->LapCount(), 0);

    journal.clear();
    RightWay(0);
    EXPECT_EQ(journal, LapUp(1));
    EXPECT_EQ(tracker->LapCount(), 1);

    // Rocking over the line again without passing another checkpoint counts nothing more.
    journal.clear();
    RightWay(0);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(tracker->LapCount(), 1);
}

TEST_F(TrackerTest, WrongWayRightAfterAResetChangesNothingButAfterAnotherCheckpointItDoes) {
    WrongWay(0);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(tracker->LapCount(), 0);
    // Backwards past checkpoint 5 and over the line again: the lap count falls below zero.
    WrongWay(5);
    // Only the start line changes the lap count. Passing checkpoint 5 is silent, but it makes the
    // next wrong-way crossing of the line count.
    EXPECT_TRUE(journal.empty());
    WrongWay(0);
    // The count is not held at zero, so the lap owed has to be driven again before lap 1 can be
    // reached.
    EXPECT_EQ(journal, LapDown(-1));
    EXPECT_EQ(tracker->LapCount(), -1);
}

TEST_F(TrackerTest, PassingACheckpointMovesNextLastAndRespawnPointButNotTheLap) {
    struct Case {
        int passed;
        int next;
        bool hasSpawn;
    };
    // After checkpoint 3 the car heads for 4; after 4 (the one before the last) already for the line.
    const Case cases[] = {{1, 2, false}, {2, 3, false}, {3, 4, true}, {4, 0, false}, {5, 0, false}};
    // The cases build on each other, as one car passes checkpoints 1 to 5 in turn.
    for (const Case& c : cases) {
        // Read before the crossing, since a checkpoint without a spawn point must leave it
        // unchanged. After 1 and 2 it is still the car's own transform; after 4 and 5 it is still
        // the spawn point of checkpoint 3.
        Transform* respawnBefore = tracker->respawnPoint.Get();
        RightWay(c.passed);
        EXPECT_EQ(tracker->lastCheckpointId, c.passed);
        EXPECT_EQ(tracker->lastCheckpoint.Get(), track.checkpoints[c.passed].Get());
        EXPECT_EQ(tracker->NextCheckPointID(), c.next) << "after " << c.passed;
        EXPECT_EQ(tracker->nextCheckpoint.Get(), track.checkpoints[c.next].Get());
        EXPECT_EQ(tracker->respawnPoint.Get(), c.hasSpawn ? track.spawns[3].Get() : respawnBefore);
        EXPECT_EQ(tracker->LapCount(), 0);
    }
    EXPECT_TRUE(journal.empty());

    // ResetCar puts the car at the spawn point of checkpoint 3, the last one passed that has one.
    tracker->ResetCar();
    // Checkpoint 3 is at (30, 0) and its spawn point is offset by (1, 3), so the car lands at (31,
    // 3), turned by 90 degrees.
    EXPECT_EQ(car->Position(), track.spawns[3]->Position());
    EXPECT_NEAR(car->Rotation().ZAngle(), 90.0f, 1e-4f);
}

TEST_F(TrackerTest, AreaEventsOfAnotherCheckpointOnlyUpdateTheInsideFlags) {
    // The car clips checkpoint 2's area without ever reaching its exit area.
    Enter(track.areas[2]);
    Leave(track.areas[2]);
    // Progress moves at the exit area; without it, entering and leaving checkpoint 2's area passes
    // nothing.
    EXPECT_EQ(tracker->lastCheckpointId, 1); // still the value of the reset
    EXPECT_EQ(tracker->NextCheckPointID(), 1);
    // Scenery that is neither checkpoint nor exit changes nothing.
    auto* wall = MakeAt(world, "wall", {0, 0})->AddComponent<TriggerCollider>();
    tracker->CheckIfTracker(wall, true);
    EXPECT_EQ(tracker->touchedCheckpoint.Get(), nullptr);
    EXPECT_EQ(tracker->NextCheckPointID(), 1);
    // And the start line still counts normally afterwards.
    RightWay(0);
    EXPECT_EQ(journal, LapUp(1));
}

TEST_F(TrackerTest, AlternativeRoutesCountAsTheirCheckpoint) {
    auto* routeB = MakeCheckpoint(world, "route b", {20, -8}, true);
    // The track's area lists cover only its own checkpoints, so the colliders of route b are
    // fetched by hand.
    Ref<Collider2D> routeArea = routeB->GetComponent<Collider2D>();
    Ref<Collider2D> routeExit = routeB->checkpointExit->GetComponent<Collider2D>();
    Ref<Transform> routeSpawn = routeB->spawnPoint;
    auto* fork = MakeCheckpoint<game::AlternativeCheckPoint>(world, "fork", {20, 0}, false);
    fork->alternativeCheckPoints = {track.checkpoints[2], routeB};
    std::vector<Ref<Checkpoint>> list = track.checkpoints;
    // The fork takes over slot 2, and the former checkpoint 2 becomes one of its two routes.
    list[2] = fork;
    track.level->SetCheckpoints(list);
    // Numbering has to run again after the list changes, because this is what gives both routes
    // and their exits the fork's number 2.
    track.level->SetUpCheckPointIds();

    RightWay(1);
    // Heading for checkpoint 2: the distance is the one to its nearest route.
    car->SetPosition({20, -5});
    // Route b at (20, -8) is 3 away, giving 9; the other route at (20, 0) is 5 away and would give
    // 25.
    EXPECT_FLOAT_EQ(tracker->GetDistanceToNextCheckPoint(), 9.0f);
    Enter(routeArea);
    Enter(routeExit);
    Leave(routeArea);
    Leave(routeExit);
    // The route actually driven is remembered, not the fork, while the number is the one they
    // share. The respawn point comes from the route as well.
    EXPECT_EQ(tracker->lastCheckpoint.Get(), routeB);
    EXPECT_EQ(tracker->lastCheckpointId, 2);
    EXPECT_EQ(tracker->NextCheckPointID(), 3);
    EXPECT_EQ(tracker->respawnPoint.Get(), routeSpawn.Get());
}

TEST_F(TrackerTest, DeathInTheStartLineExitAreaLosesTheFreshLap) {
    struct Case {
        const char* what;
        bool leftExitArea; // the car had already left the exit area
        Vector3 where;
        int expectedLap;
    };
    // The start line is at x = 0, the point past it at x = 4.
    const Case cases[] = {
        {"inside the exit area, nearer the point past the line", false, {3, 0}, 0},
        {"inside the exit area, nearer the line", false, {1, 0}, 1},
        {"inside the exit area, exactly between", false, {2, 0}, 1},
        {"past the exit area", true, {3, 0}, 1},
    };
    for (const Case& c : cases) {
        // Each case needs this reset, because the death in the case before would make the tracker
        // ignore the crossing. Passing no display adds none, but the one linked in SetUp stays, as
        // the expected LapDown entries show.
        tracker->SetupOnChangedLap(nullptr, track.level); // a fresh race each time
        Enter(track.areas[0]);
        Enter(track.exits[0]);
        Leave(track.areas[0]);
        if (c.leftExitArea) Leave(track.exits[0]);
        ASSERT_EQ(tracker->LapCount(), 1);
        journal.clear();
        car->SetPosition(c.where);
        tracker->OnDeath();
        // At x = 3 the car is 1 from the point past the line and 3 from the line, so the lap is
        // lost. At x = 2 both are 2 away, and the tie keeps the lap.
        EXPECT_EQ(tracker->LapCount(), c.expectedLap) << c.what;
        EXPECT_EQ(journal, c.expectedLap == 0 ? LapDown(0) : Journal{}) << c.what;
    }
}

TEST_F(TrackerTest, DeathAfterAnotherCheckpointKeepsTheLap) {
    RightWay(0);
    Enter(track.areas[1]);
    Enter(track.exits[1]);
    // The same spot costs the lap in the test above; here checkpoint 1 has been passed since the
    // line, so the position no longer matters.
    car->SetPosition({3, 0});
    tracker->OnDeath();
    EXPECT_EQ(tracker->LapCount(), 1);
}

TEST_F(TrackerTest, CheckpointEventsAreIgnoredWhileDead) {
    // With checkpoints 1 to 5 passed, the next right-way crossing of the line would add a lap, so
    // the silence below comes from the death alone.
    for (int i = 1; i <= 5; ++i) RightWay(i);
    journal.clear();
    car->SetPosition({30, 5});
    tracker->OnDeath();
    tracker->ResetCar(); // back to checkpoint 3's spawn point
    EXPECT_EQ(car->Position(), track.spawns[3]->Position());
    RightWay(0);
    RightWay(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(tracker->lastCheckpointId, 5);
    EXPECT_EQ(tracker->LapCount(), 0);

    // ResetCar only moves the car; checkpoint events count again after OnRespawn, and the same
    // crossing now adds the lap.
    tracker->OnRespawn();
    RightWay(0);
    EXPECT_EQ(journal, LapUp(1));
}

TEST_F(TrackerTest, RankChangesAnnounceTheirDirection) {
    struct Step {
        int rank;
        Journal expected;
    };
    // Rank 0 is the lead, so a growing number is a step down. The steps run in sequence, and a
    // rank equal to the current one announces nothing, including the first 0, which the reset had
    // already set.
    const Step steps[] = {
        {0, {}},
        {1, {"RankDownAnimation", "UpdateRankText 1"}},
        {1, {}},
        {0, {"RankUpAnimation", "UpdateRankText 0"}},
    };
    for (const Step& s : steps) {
        journal.clear();
        tracker->SetPlayerRank(s.rank);
        EXPECT_EQ(journal, s.expected) << s.rank;
        EXPECT_EQ(tracker->rank, s.rank);
    }
}

TEST_F(TrackerTest, LapFinishedCarriesTheTimeOfTheLapJustEndedBeforeLapUp) {
    tracker->lapFinished.Add(listener.Get(), &LapListener::Finished);
    // Entry 0 belongs to the lap that ends when the count goes from 0 to 1, so it has to be filled
    // before the crossing for the event to carry its text.
    tracker->SetCurLapTime(0, 83.456f);
    RightWay(0);
    EXPECT_EQ(journal,
              (Journal{"lapFinished 0 01:23:45", "LapUpAnimation", "UpdateLapText 1", "changedLapTime 1 1"}));
}

TEST_F(TrackerTest, LapTimeEntriesOutsideTheArrayAreRefused) {
    // With three entries the valid indexes are 0 to 2; writes to 3 and -1 change nothing.
    tracker->SetCurLapTime(2, 5.0f);
    tracker->SetCurLapTime(3, 6.0f);
    tracker->SetCurLapTime(-1, 7.0f);
    EXPECT_EQ(tracker->LapTimes(), (std::vector<float>{0, 0, 5}));
    // A negative length counts as zero and leaves an empty array.
    tracker->SetLapTimeArray(-2);
    EXPECT_EQ(tracker->lapTimeCount, 0);
    EXPECT_TRUE(tracker->LapTimes().empty());
}

TEST_F(TrackerTest, UnlinkResetsFirstThenRemovesEveryDisplayHandler) {
    // A race in some disorder: lap 1, rank 1, dead, finished.
    RightWay(0);
    tracker->SetPlayerRank(1);
    tracker->SetHasFinishedRace(true);
    tracker->OnDeath();
    journal.clear();

    tracker->UnlinkOnChangedLap(display, track.level);
    // The reset runs while the display is still linked, which is why it shows the zeros. Removing
    // the handlers first would leave lap 1 and rank 1 on screen. Going from 1 to 0 this way plays
    // no animation.
    EXPECT_EQ(journal, (Journal{"UpdateRankText 0", "UpdateLapText 0"}));
    EXPECT_EQ(tracker->LapCount(), 0);
    EXPECT_EQ(tracker->rank, 0);
    EXPECT_FALSE(tracker->isDead);
    EXPECT_FALSE(tracker->HasFinishedRace());
    // These are the six events a display listens to; changedLapTime is not among them because it
    // has its own link and unlink calls.
    for (size_t n : {tracker->changedLap.HandlerCount(), tracker->changedRank.HandlerCount(),
                     tracker->rankUp.HandlerCount(), tracker->rankDown.HandlerCount(),
                     tracker->lapUp.HandlerCount(), tracker->lapDown.HandlerCount()})
        EXPECT_EQ(n, 0u);

    // The lap-time link comes and goes on its own.
    auto* raceTracker = world.CreateGameObject("race")->AddComponent<game::RaceTracker>();
    tracker->SetupOnChangedLapTime(raceTracker);
    EXPECT_EQ(tracker->changedLapTime.CountOf(raceTracker, &game::RaceTracker::SetLapTime), 1u);
    tracker->UnlinkOnChangedLapTime(raceTracker);
    // The link is found by object and method together, so unlinking needs the same race tracker
    // that was linked.
    EXPECT_EQ(tracker->changedLapTime.CountOf(raceTracker, &game::RaceTracker::SetLapTime), 0u);
}

TEST_F(TrackerTest, ATrackerWithoutARaceOrDisplayIsSafe) {
    GameObject* spare = MakeAt(world, "spare car", {1, 1});
    // Nothing is filled in here: no transform reference, no level and no lap array.
    auto* idle = spare->AddComponent<Tracker>();
    idle->CheckIfTracker(track.areas[0], true);
    idle->CheckIfTracker(track.exits[0], true);
    idle->OnDeath();
    idle->ResetCar();
    // Without a next checkpoint the distance is the largest float, so no real distance can exceed
    // it.
    EXPECT_EQ(idle->GetDistanceToNextCheckPoint(), std::numeric_limits<float>::max());
    idle->SetupOnChangedLap(nullptr, nullptr); // no display, no level: only the counters reset
    EXPECT_EQ(idle->LapCount(), 0);
    // Even without a level, the setup gives the car its own transform as respawn point.
    EXPECT_EQ(idle->respawnPoint.Get(), spare->transform());
}

} // namespace
