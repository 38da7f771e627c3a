#include <gtest/gtest.h>

#include <vector>

#include "TestTrack.h"
#include "platform/app/Engine.h"

using namespace platform;
using namespace racetest;
using game::AlternativeCheckPoint;
using game::Checkpoint;
using game::LevelSetup;

namespace {

class TrackLayoutTest : public ::testing::Test {
protected:
    Engine engine;
    World& world = engine.GetWorld();
};

TEST_F(TrackLayoutTest, NextCheckpointSkipsTheLastIndexAndFallsBackToTheStartLine) {
    struct Case {
        int count;
        int id;
        int expectedIndex;
    };
    const Case cases[] = {
        {5, 0, 1}, {5, 1, 2},  {5, 2, 3}, {5, 3, 0}, {5, 4, 0}, // index 4 is never the next one
        {3, 0, 1}, {3, 1, 0},  {3, 2, 0},                       //
        {2, 0, 0}, {2, 1, 0},                                   // two or fewer: always the start line
        {1, 0, 0},                                              //
        {5, 7, 0}, {5, -9, 0},                                  // numbers no checkpoint carries
    };
    for (const Case& c : cases) {
        TestTrack track = BuildTrack(world, c.count);
        EXPECT_EQ(track.level->lastCheckpointIndex, c.count - 1);
        EXPECT_EQ(track.level->GetNextCheckPoint(c.id),
                  track.checkpoints[static_cast<size_t>(c.expectedIndex)].Get())
            << c.count << " checkpoints, after " << c.id;
        world.DestroyImmediate(track.level->gameObject()); // the next case builds a new level
    }
}

TEST_F(TrackLayoutTest, BeforeNumberingAndWithoutCheckpoints) {
    TestTrack track = BuildTrack(world, 4);
    // A level that was never numbered heads every car for the start line.
    LevelSetup* fresh = world.CreateGameObject("fresh")->AddComponent<LevelSetup>();
    ASSERT_EQ(fresh, nullptr); // a second LevelSetup in the scene removes itself...
    world.DestroyImmediate(track.level->gameObject());
    fresh = world.CreateGameObject("fresh")->AddComponent<LevelSetup>(
        [&](LevelSetup& l) { l.checkpoints = track.checkpoints; });
    ASSERT_NE(fresh, nullptr); // ...but takes over once the old one is gone
    EXPECT_EQ(LevelSetup::Instance.Get(), fresh);
    EXPECT_FALSE(fresh->IsRaceTrack());
    EXPECT_EQ(fresh->GetNextCheckPoint(0), track.checkpoints[0].Get());
    EXPECT_EQ(fresh->GetNextCheckPoint(1), track.checkpoints[0].Get());
    fresh->SetCheckpoints({});
    fresh->SetUpCheckPointIds();
    EXPECT_EQ(fresh->lastCheckpointIndex, -1);
    EXPECT_EQ(fresh->GetNextCheckPoint(0), nullptr);
}

TEST_F(TrackLayoutTest, NumberingReachesExitsAlternativesAndTheirExits) {
    std::vector<Checkpoint*> routes{MakeCheckpoint(world, "route a", {30, 5}, false),
                                    MakeCheckpoint(world, "route b", {30, -5}, false)};
    TestTrack track = BuildTrack(world, 3);
    auto* fork = MakeCheckpoint<AlternativeCheckPoint>(world, "fork", {30, 0}, false);
    fork->alternativeCheckPoints = {routes[0], routes[1]};
    std::vector<Ref<Checkpoint>> list = track.checkpoints;
    list.push_back(fork);
    list.push_back(MakeCheckpoint(world, "after fork", {40, 0}, false));
    track.level->SetCheckpoints(list);
    track.level->SetUpCheckPointIds();

    EXPECT_EQ(track.level->lastCheckpointIndex, 4);
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]->Id(), static_cast<int>(i));
        EXPECT_EQ(list[i]->checkpointExit->Id(), static_cast<int>(i));
    }
    EXPECT_TRUE(fork->GetHasAlternative());
    EXPECT_EQ(fork->alternativeCheckPointsLength, 2);
    for (Checkpoint* route : routes) {
        EXPECT_EQ(route->Id(), 3);
        EXPECT_EQ(route->checkpointExit->Id(), 3);
        EXPECT_EQ(route->checkpointExit->Checkpoint(), route);
    }
}

TEST_F(TrackLayoutTest, AlternativeAnswersTheNearestRouteFirstOfEquals) {
    // From the car at the origin the routes lie at squared distances 9, 4 and 4; the fork itself
    // sits on the car and must not count.
    std::vector<Checkpoint*> routes{MakeCheckpoint(world, "r0", {3, 0}, false),
                                    MakeCheckpoint(world, "r1", {0, 2}, false),
                                    MakeCheckpoint(world, "r2", {-2, 0}, false)};
    auto* fork = MakeCheckpoint<AlternativeCheckPoint>(world, "fork", {0, 0}, false);
    fork->alternativeCheckPoints = {routes[0], routes[1], routes[2]};
    fork->SetId(2);

    EXPECT_FLOAT_EQ(fork->GetClosestCheckPointPosition({0, 0}), 4.0f);
    EXPECT_EQ(fork->closetCheckPointI, 1);
    EXPECT_FLOAT_EQ(fork->closetCheckPoint, 4.0f);
    EXPECT_EQ(fork->alternativeCheckPointsDistances, (std::vector<float>{9, 4, 4}));

    // Route positions are the ones taken at numbering time.
    routes[1]->transform()->SetPosition({0, 10});
    EXPECT_FLOAT_EQ(fork->GetClosestCheckPointPosition({0, 0}), 4.0f);
    EXPECT_EQ(fork->closetCheckPointI, 1);
    // A later query starts afresh: nearest is now route 0.
    EXPECT_FLOAT_EQ(fork->GetClosestCheckPointPosition({3, 1}), 1.0f);
    EXPECT_EQ(fork->closetCheckPointI, 0);
}

TEST_F(TrackLayoutTest, PlainCheckpointsAndEmptyAlternativesMeasureToTheirOwnPosition) {
    Checkpoint* plain = MakeCheckpoint(world, "plain", {3, 4}, false);
    auto* fork = MakeCheckpoint<AlternativeCheckPoint>(world, "fork", {3, 4}, false);
    fork->SetId(1);
    for (Checkpoint* c : {plain, static_cast<Checkpoint*>(fork)}) {
        EXPECT_FALSE(c->GetHasAlternative());
        EXPECT_FLOAT_EQ(c->GetClosestCheckPointPosition({0, 0}), 25.0f);
        EXPECT_FLOAT_EQ(c->_distance, 25.0f);
        // Unlike routes, a plain checkpoint follows its transform.
        c->transform()->SetPosition({1, 1});
        EXPECT_FLOAT_EQ(c->GetClosestCheckPointPosition({0, 0}), 2.0f);
    }
    EXPECT_EQ(fork->alternativeCheckPointsLength, 0);
}

} // namespace
