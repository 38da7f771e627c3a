#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "game/input/SwingPlanner.h"
#include "game/input/ViewRect.h"

namespace {

using game::Ground;
using platform::Vector2;

// An L-shaped road 11 m wide: along +x from x = -60 to the corner, then up +y (a left corner),
// seen through a view rectangle.
class CornerSight : public game::GroundSight {
public:
    game::ViewRect view;
    bool roadBeyondView = true;
    Ground Look(Vector2 p) const override {
        if (!view.Contains(p)) return Ground::Unseen;
        const bool along = p.x >= -60.0f && p.x <= 5.5f && std::fabs(p.y) <= 5.5f;
        const bool up = std::fabs(p.x) <= 5.5f && p.y >= -5.5f && p.y <= 60.0f;
        return along || up ? Ground::Road : Ground::Dirt;
    }
    // The straight the car came along, as its trail marks it.
    bool IsBehind(Vector2 p) const override { return p.x < -3.0f && std::fabs(p.y) <= 5.5f; }
};

game::ViewRect View(Vector2 centre, float halfWidth, float halfHeight) {
    game::ViewRect v;
    v.centre = centre;
    v.halfWidth = halfWidth;
    v.halfHeight = halfHeight;
    return v;
}

TEST(SwingPlanner, RoadRunningOffTheScreenGoesOnAndSeenDirtEndsIt) {
    game::SwingPlanner planner;
    CornerSight sight;
    // The car at x = -20 heading +x; a view only 6 m wide round the car ends before the corner:
    // the road runs off the screen, and a player takes it to go on.
    sight.view = View({-20.0f, 0.0f}, 6.0f, 6.0f);
    EXPECT_FLOAT_EQ(planner.FreeRoad(sight, {-20.0f, 0.0f}, {1.0f, 0.0f}, 40.0f, 0.5f, true, false), 40.0f);
    // A wide view shows where the road really ends (the corner's outer edge at x = 5.5).
    sight.view = View({0.0f, 0.0f}, 100.0f, 100.0f);
    EXPECT_NEAR(planner.FreeRoad(sight, {-20.0f, 0.0f}, {1.0f, 0.0f}, 40.0f, 0.5f, true, false), 25.0f, 0.6f);
}

// A left corner taken in time gets the hook on the inside, and the swing beats driving on. The
// released car's turn dies away with the car's own angular drag (40/s in the game, which the driver
// reads off the body). This test used to take the rope's tied drag (3/s) and a car only 6 m before
// the outer edge at top speed: there the leftover spin carried a foreseen tight right-hand loop
// round to the exit, and no throw beat driving on, since the reload alone takes 4 m of the 6. That
// late spot is where the casual driver throws on Meadow's left hairpin when its aim was still on
// the other side as the corner came up.
TEST(SwingPlanner, ThrowsToTheInsideOfALeftCorner) {
    game::SwingPlanner planner;
    planner.handling = {18.0f, 1.0f, 40.0f, 14.0f};
    CornerSight sight;
    sight.view = View({0.0f, 0.0f}, 100.0f, 100.0f);
    const std::array<float, 5> levels{1.5f, 3.0f, 4.5f, 6.0f, 7.5f};
    // 10 m before the outer edge of the corner.
    game::SwingPlanner::Pose pose{{-4.5f, -2.0f}, {1.0f, 0.0f}, 14.0f};
    const auto best =
        planner.BestThrow(sight, pose, levels.data(), levels.size(), 0.0f, 12.0f, {}, 1 / 60.0f, 0.3f, false);
    ASSERT_TRUE(best.valid);
    EXPECT_GT(best.aim, 0.0f) << "a left corner wants the hook on the left";
    const float stay = planner.ReleaseScore(sight, pose.position, pose.heading, false);
    EXPECT_GT(best.score, stay + planner.settings.throwMargin) << "driving on hits the outer edge";
}

TEST(SwingPlanner, LetsGoOfALeftCornerPointingUpTheRoad) {
    game::SwingPlanner planner;
    planner.handling = {18.0f, 1.0f, 40.0f, 14.0f};
    CornerSight sight;
    sight.view = View({0.0f, 0.0f}, 100.0f, 100.0f);
    // Tied 5.5 m to the left of the corner's entry: the circle runs round the inside of the corner.
    const game::SwingPlanner::Pose pose{{-0.5f, -2.5f}, {1.0f, 0.0f}, 14.0f};
    const auto swing = planner.WalkSwing(sight, pose, {-0.5f, 3.0f}, 1.0f, 0.0f, false);
    ASSERT_TRUE(swing.valid);
    constexpr float kQuarter = 1.5707963f;
    EXPECT_NEAR(swing.bestTurn, kQuarter, 0.45f) << "the best release points the car up the exit road";
    EXPECT_GT(swing.bestScore, swing.firstScore + planner.settings.releaseSlack)
        << "letting go at once, pointing at the outer edge, is worse";
}

} // namespace

namespace {

// The best throw is one of the single throws it weighs: a driver holding to its aim compares
// like with like.
TEST(SwingPlanner, BestThrowIsTheBestOfTheThrowsToEachAim) {
    game::SwingPlanner planner;
    planner.handling = {18.0f, 1.0f, 40.0f, 14.0f};
    CornerSight sight;
    sight.view = View({0.0f, 0.0f}, 100.0f, 100.0f);
    const std::array<float, 5> levels{1.5f, 3.0f, 4.5f, 6.0f, 7.5f};
    const game::SwingPlanner::Pose pose{{-12.0f, -2.0f}, {1.0f, 0.0f}, 14.0f};
    const auto best =
        planner.BestThrow(sight, pose, levels.data(), levels.size(), 0.0f, 15.0f, {}, 1 / 60.0f, 0.3f, false);
    ASSERT_TRUE(best.valid);
    float highest = -1.0e9f;
    for (float sign : {1.0f, -1.0f})
        for (float level : levels) {
            const auto one =
                planner.ThrowTo(sight, pose, sign * level, 0.0f, 15.0f, {}, 1 / 60.0f, 0.3f, false);
            if (one.valid) highest = std::max(highest, one.score);
        }
    EXPECT_FLOAT_EQ(best.score, highest);
    const auto same = planner.ThrowTo(sight, pose, best.aim, 0.0f, 15.0f, {}, 1 / 60.0f, 0.3f, false);
    EXPECT_TRUE(same.valid);
    EXPECT_FLOAT_EQ(same.score, best.score);
    // An aim whose way to the marker outlasts the road ahead is no throw at all.
    const game::SwingPlanner::Pose late{{3.0f, -2.0f}, {1.0f, 0.0f}, 14.0f};
    EXPECT_FALSE(planner.ThrowTo(sight, late, -7.5f, 7.5f, 15.0f, {}, 1 / 60.0f, 0.3f, false).valid);
}

} // namespace

namespace {
// A straight road 10 m wide through the origin at `angle` radians from +x, seen through a view
// rectangle (a split screen's narrow half in these tests).
class StraightSight : public game::GroundSight {
public:
    game::ViewRect view;
    float angle = 0.0f;
    Ground Look(Vector2 p) const override {
        if (!view.Contains(p)) return Ground::Unseen;
        const float across = -std::sin(angle) * p.x + std::cos(angle) * p.y;
        return std::fabs(across) <= 5.0f ? Ground::Road : Ground::Dirt;
    }
    bool IsBehind(Vector2) const override { return false; }
};
} // namespace

TEST(SwingPlanner, ReadsTheRoadsWayWhereItLeavesTheView) {
    game::SwingPlanner planner;
    StraightSight sight;
    // 12 m across the car's way, 20 m along it: the road ahead leaves the view 6 m on.
    sight.view = View({0.0f, 0.0f}, 6.0f, 10.0f);
    constexpr float kDeg = 3.14159265f / 180.0f;
    for (const float degrees : {-30.0f, -10.0f, 0.0f, 20.0f, 30.0f}) {
        sight.angle = degrees * kDeg;
        float seen = -1.0f;
        planner.FreeRoad(sight, {0.0f, 0.0f}, {1.0f, 0.0f}, 30.0f, 1.0f, true, false, &seen);
        ASSERT_GE(seen, 0.0f) << degrees;
        float turn = 0.0f;
        ASSERT_TRUE(planner.EdgeTurn(sight, {0.0f, 0.0f}, {1.0f, 0.0f}, seen, turn)) << degrees;
        EXPECT_NEAR(turn / kDeg, degrees, 5.0f) << "positive is a road going on to the car's left";
    }
    // A view too small to show either wall tells nothing of the road's way.
    sight.view = View({0.0f, 0.0f}, 6.0f, 4.0f);
    sight.angle = 20.0f * kDeg;
    float turn = 0.0f;
    EXPECT_FALSE(planner.EdgeTurn(sight, {0.0f, 0.0f}, {1.0f, 0.0f}, 6.0f, turn));
}

// In a narrow view a road soon runs off the screen whichever way the car points, so every heading
// counts its road as open; only the road's way at the view's edge tells them apart.
TEST(SwingPlanner, ReleaseAlongTheRoadAtTheViewsEdgeBeatsOnePointingAtItsWall) {
    game::SwingPlanner planner;
    StraightSight sight;
    sight.view = View({0.0f, 0.0f}, 6.0f, 10.0f);
    sight.angle = 30.0f * 3.14159265f / 180.0f;
    const Vector2 alongRoad{std::cos(sight.angle), std::sin(sight.angle)};
    const Vector2 offRoad{1.0f, 0.0f};
    planner.settings.edgeTurnWeight = 0.0f;
    EXPECT_NEAR(planner.ReleaseScore(sight, {}, alongRoad, false),
                planner.ReleaseScore(sight, {}, offRoad, false), 0.5f)
        << "without the road's way the two releases tie";
    planner.settings.edgeTurnWeight = 4.0f;
    EXPECT_GT(planner.ReleaseScore(sight, {}, alongRoad, false),
              planner.ReleaseScore(sight, {}, offRoad, false) + 1.5f);
}

namespace {
// A road 10 m wide along +x from x = -40 that bends right at its end into a road down -y, seen
// whole (a one-player view).
class RightBendSight : public game::GroundSight {
public:
    Ground Look(Vector2 p) const override {
        const bool along = p.x >= -40.0f && p.x <= 5.0f && std::fabs(p.y) <= 5.0f;
        const bool down = std::fabs(p.x) <= 5.0f && p.y >= -40.0f && p.y <= 5.0f;
        return along || down ? Ground::Road : Ground::Dirt;
    }
    bool IsBehind(Vector2) const override { return false; }
};
} // namespace

// Before a bend the longest free road is the one across it, past its inside into the road beyond,
// and the released car then points at the inside with no room for the swing round it. Weighed
// against the way the walls run where its road ends, the release along the road wins.
TEST(SwingPlanner, ReleaseAlongTheWallsBeatsOneAcrossTheBend) {
    game::SwingPlanner planner;
    RightBendSight sight;
    const Vector2 at{-15.0f, 0.0f};
    const Vector2 alongRoad{1.0f, 0.0f};
    const float across = -20.0f * 3.14159265f / 180.0f;
    const Vector2 acrossBend{std::cos(across), std::sin(across)};
    planner.settings.openRoad = 30.0f;
    planner.settings.wallTurnWeight = 0.0f;
    EXPECT_GT(planner.ReleaseScore(sight, at, acrossBend, false),
              planner.ReleaseScore(sight, at, alongRoad, false))
        << "by the road's length alone the release across the bend wins";
    planner.settings.wallTurnWeight = 3.0f;
    EXPECT_GT(planner.ReleaseScore(sight, at, alongRoad, false),
              planner.ReleaseScore(sight, at, acrossBend, false) + 1.0f);
    // A road that runs on past openRoad is open whatever the walls: no weight applies.
    planner.settings.openRoad = 10.0f;
    const float open = planner.ReleaseScore(sight, at, acrossBend, false);
    planner.settings.wallTurnWeight = 0.0f;
    EXPECT_FLOAT_EQ(planner.ReleaseScore(sight, at, acrossBend, false), open);
}

namespace {

// Another car on the screen is foreseen straight on (or round its own hook) for a short while, and
// only a car the swing closes in on counts as met: two cars driving side by side would otherwise
// bar each other's every throw.
TEST(SwingPlanner, MeetsOnlyAnOtherCarItClosesInOn) {
    game::SwingPlanner planner;
    planner.settings.otherCarReach = 2.5f;
    planner.settings.otherCarForesight = 0.5f;
    using Car = game::SwingPlanner::OtherCar;
    const game::SwingPlanner::Pose from{{0.0f, 0.0f}, {1.0f, 0.0f}, 14.0f};
    struct Case {
        const char* what;
        Car other;
        Vector2 at; // where the swing has the car
        float time; // seconds on
        bool meets;
    };
    const std::array<Case, 6> cases{{
        {"coming straight at it", {{7.0f, 0.0f}, {-14.0f, 0.0f}, false, {}}, {3.5f, 0.0f}, 0.25f, true},
        {"standing where the car gets to", {{5.0f, 1.0f}, {}, false, {}}, {5.0f, 0.0f}, 0.35f, true},
        {"alongside at the same speed", {{0.0f, 2.0f}, {14.0f, 0.0f}, false, {}}, {3.5f, 0.0f}, 0.25f, false},
        {"there only after the foresight", {{10.0f, 0.0f}, {}, false, {}}, {10.0f, 0.0f}, 0.7f, false},
        {"passed before the car gets there",
         {{8.0f, 0.0f}, {0.0f, 14.0f}, false, {}},
         {8.0f, 0.0f},
         0.4f,
         false},
        // On its rope 5 m from its hook at 14 m/s (2.8 rad/s): 0.4 s on it is 1.12 rad round,
        // where straight on it would be nearly 4 m away.
        {"round its hook", {{10.0f, 5.0f}, {14.0f, 0.0f}, true, {10.0f, 0.0f}}, {14.5f, 2.2f}, 0.4f, true},
    }};
    for (const Case& c : cases) {
        planner.otherCars[0] = c.other;
        planner.otherCarCount = 1;
        EXPECT_EQ(planner.MeetsOtherCar(c.at, c.time, from), c.meets) << c.what;
    }
    // The roped car is foreseen round its hook, not straight on past it.
    const Car roped{{10.0f, 5.0f}, {14.0f, 0.0f}, true, {10.0f, 0.0f}};
    const Vector2 quarter = game::SwingPlanner::Foresee(roped, 5.0f * 1.5707963f / 14.0f);
    EXPECT_NEAR(quarter.x, 15.0f, 0.05f);
    EXPECT_NEAR(quarter.y, 0.0f, 0.05f);
    planner.otherCarCount = 0;
    EXPECT_FALSE(planner.MeetsOtherCar({3.5f, 0.0f}, 0.25f, from)) << "no car in sight, none met";
}

// A swing that runs into another car loses its releases past the meeting: the left corner's best
// release (a quarter turn on) lies beyond where a car standing on the circle waits, so the driver
// weighs letting go before it or another throw.
TEST(SwingPlanner, ReleasesPastAnotherCarOnTheSwingLoseItsWeight) {
    game::SwingPlanner planner;
    planner.handling = {18.0f, 1.0f, 40.0f, 14.0f};
    planner.settings.otherCarReach = 2.5f;
    planner.settings.otherCarForesight = 0.5f;
    planner.settings.otherCarWeight = 10.0f;
    CornerSight sight;
    sight.view = View({0.0f, 0.0f}, 100.0f, 100.0f);
    const game::SwingPlanner::Pose pose{{-0.5f, -2.5f}, {1.0f, 0.0f}, 14.0f};
    const Vector2 hook{-0.5f, 3.0f};
    const auto clear = planner.WalkSwing(sight, pose, hook, 1.0f, 0.0f, false);
    // A car standing on the circle 40 degrees on, about 0.27 s away.
    constexpr float kMeetTurn = 0.698f;
    Vector2 there, heading;
    game::SwingPlanner::AlongSwing(pose, hook, 1.0f, kMeetTurn, there, heading);
    planner.otherCars[0] = {there, {}, false, {}};
    planner.otherCarCount = 1;
    const auto blocked = planner.WalkSwing(sight, pose, hook, 1.0f, 0.0f, false);
    ASSERT_TRUE(clear.valid && blocked.valid);
    EXPECT_GT(clear.bestTurn, kMeetTurn) << "the fixture's best release lies past the car";
    EXPECT_LT(blocked.bestScore, clear.bestScore - 1.0f);
    EXPECT_TRUE(blocked.bestTurn < kMeetTurn ||
                std::fabs(blocked.bestScore - (clear.bestScore - planner.settings.otherCarWeight)) < 1e-3f)
        << "either it lets go before the car or the best release past it pays the weight";
    // The same car seen after the foresight's end is not looked at.
    planner.settings.otherCarForesight = 0.1f;
    const auto late = planner.WalkSwing(sight, pose, hook, 1.0f, 0.0f, false);
    EXPECT_FLOAT_EQ(late.bestScore, clear.bestScore);
}

} // namespace

namespace {

// A road along +x up to x = 0 (11 m wide), a field of dirt from there to x = dirt (fieldHalfWidth
// to each side of the road's line, road beyond that up to 12 m), then road again for `landing`
// metres, dirt beyond; optionally a wall across the field at x = wallAt.
class CutSight : public game::GroundSight {
public:
    game::ViewRect view;
    float dirt = 20.0f;
    float fieldHalfWidth = 12.0f;
    float landing = 60.0f;
    float wallAt = -1.0f; // none when negative
    Ground Look(Vector2 p) const override {
        if (!view.Contains(p)) return Ground::Unseen;
        const bool onLine = std::fabs(p.y) <= 5.5f;
        if (onLine && p.x <= 0.0f) return Ground::Road;
        if (onLine && p.x >= dirt && p.x <= dirt + landing) return Ground::Road;
        // Beside a field narrower than the road's line there is road: other stretches of track.
        if (p.x > 0.0f && p.x < dirt && std::fabs(p.y) > fieldHalfWidth && std::fabs(p.y) <= 12.0f)
            return Ground::Road;
        return Ground::Dirt; // the field, and everything else the road detector calls no road
    }
    bool WallBetween(Vector2 a, Vector2 b) const override {
        if (wallAt < 0.0f) return false;
        return (a.x - wallAt) * (b.x - wallAt) <= 0.0f;
    }
};

// Dirt is priced by the side the car crosses it on: a way straight across a field to road beyond
// earns the flipped side's share per metre of dirt; anything that makes it no way across (too slow
// a side, too long, a wall, a mere strip, the inside of a bend, a road beyond that ends at once)
// leaves the plain road up to the dirt.
TEST(SwingPlanner, PricesAWayAcrossDirtByTheSideTheCarCrossesItOn) {
    struct Case {
        const char* what;
        float dirtPace, dirt, fieldHalfWidth, landing, wallAt, viewHalfWidth;
        bool crosses;
    };
    const Case cases[] = {
        {"dirt is no road without a side for it", 0.0f, 20.0f, 12.0f, 60.0f, -1.0f, 100.0f, false},
        {"a flipped side crosses a field to road beyond", 0.9f, 20.0f, 12.0f, 60.0f, -1.0f, 100.0f, true},
        {"a side at half speed on dirt does not pay", 0.5f, 20.0f, 12.0f, 60.0f, -1.0f, 100.0f, false},
        {"a field longer than a crossing", 0.9f, 60.0f, 12.0f, 60.0f, -1.0f, 100.0f, false},
        {"a wall across the field", 0.9f, 20.0f, 12.0f, 60.0f, 10.0f, 100.0f, false},
        {"a strip between two roads", 0.9f, 20.0f, 2.0f, 60.0f, -1.0f, 100.0f, false},
        {"the inside of a bend", 0.9f, 6.0f, 12.0f, 60.0f, -1.0f, 100.0f, false},
        {"a road beyond that ends at once", 0.9f, 20.0f, 12.0f, 6.0f, -1.0f, 100.0f, false},
        {"a road beyond that runs off the screen", 0.9f, 20.0f, 12.0f, 60.0f, -1.0f, 24.0f, true},
        {"dirt that runs off the screen", 0.9f, 40.0f, 12.0f, 60.0f, -1.0f, 24.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::SwingPlanner planner;
        planner.settings.dirtPace = c.dirtPace;
        CutSight sight;
        sight.view = View({0.0f, 0.0f}, c.viewHalfWidth, 40.0f);
        sight.dirt = c.dirt;
        sight.fieldHalfWidth = c.fieldHalfWidth;
        sight.landing = c.landing;
        sight.wallAt = c.wallAt;
        const Vector2 from{-20.0f, 0.0f}, east{1.0f, 0.0f};
        const float plain = planner.FreeRoad(sight, from, east, 100.0f, 0.5f, true, false);
        float dirtFrom = 0.0f, dirtTo = 0.0f;
        const float across = planner.CrossingRoad(sight, from, east, 100.0f, 0.5f, false, &dirtFrom, &dirtTo);
        EXPECT_NEAR(plain, 20.0f, 0.6f) << "the road ends where the field begins";
        if (!c.crosses) {
            EXPECT_FLOAT_EQ(across, plain);
            EXPECT_LT(dirtFrom, 0.0f);
            continue;
        }
        EXPECT_NEAR(dirtFrom, 20.0f, 0.6f);
        EXPECT_NEAR(dirtTo, 20.0f + c.dirt, 0.6f);
        // The road up to the field, the dirt at the side's pace, the road beyond up to the limit.
        const float beyond = std::min(c.landing, c.viewHalfWidth - c.dirt);
        EXPECT_NEAR(across, std::min(20.0f + c.dirtPace * c.dirt + beyond, 100.0f), 1.5f);
        EXPECT_GT(across, plain + c.dirt);
    }
}

// A release pointing across the field is a way on for a car that crosses it flipped, and a dead
// end for one that does not.
TEST(SwingPlanner, AReleaseAcrossAFieldScoresAsAWayOnOnlyWhenItIsPricedBySide) {
    game::SwingPlanner planner;
    planner.handling = {18.0f, 1.0f, 40.0f, 14.0f};
    CutSight sight;
    sight.view = View({0.0f, 0.0f}, 100.0f, 40.0f);
    // The released car coasts onto the field within its foreseen path.
    const game::SwingPlanner::Pose pose{{-6.0f, 0.0f}, {1.0f, 0.0f}, 14.0f};
    const float unpriced = planner.CoastScore(sight, pose, 0.0f, false);
    planner.settings.dirtPace = 0.9f;
    const float priced = planner.CoastScore(sight, pose, 0.0f, false);
    EXPECT_LT(unpriced, 0.0f) << "coasting onto dirt that is no road";
    EXPECT_GE(priced, planner.settings.openRoad - 1.0f) << "a way across is as good as an open road";
}

} // namespace

namespace {

// A left corner like CornerSight's but 24 m wide, so that swings round near and far hooks both fit.
class WideCornerSight : public game::GroundSight {
public:
    Ground Look(Vector2 p) const override {
        if (std::fabs(p.x) > 100.0f || std::fabs(p.y) > 100.0f) return Ground::Unseen;
        const bool along = p.x >= -60.0f && p.x <= 12.0f && std::fabs(p.y) <= 12.0f;
        const bool up = std::fabs(p.x) <= 12.0f && p.y >= -12.0f && p.y <= 60.0f;
        return along || up ? Ground::Road : Ground::Dirt;
    }
    bool IsBehind(Vector2 p) const override { return p.x < -14.0f && std::fabs(p.y) <= 12.0f; }
};

// Round a wide left corner a far hook's swing turns the car less, so the release score alone (free
// road ahead, room on both sides, less per radian turned) takes it; but the near hook's swing is the
// shorter way round. With a weight per metre swung the near hook wins by the metres it saves.
TEST(SwingPlanner, AWeightPerMetreSwungPrefersTheTighterSwing) {
    game::SwingPlanner planner;
    planner.handling = {18.0f, 1.0f, 40.0f, 14.0f};
    WideCornerSight sight;
    // On the outer half of the straight, early enough for the wide swing to fit the corner too.
    const game::SwingPlanner::Pose pose{{-12.0f, -6.0f}, {1.0f, 0.0f}, 14.0f};
    const std::array<float, 2> aims{3.0f, 7.5f}; // near, far
    auto best = [&](float weight) {
        planner.settings.swingLengthWeight = weight;
        return planner.BestThrow(sight, pose, aims.data(), aims.size(), 0.0f, 15.0f, {}, 1 / 60.0f, 0.3f,
                                 false);
    };
    const auto plain = best(0.0f);
    ASSERT_TRUE(plain.valid);
    EXPECT_FLOAT_EQ(plain.aim, aims[1]) << "without the weight the wider, longer swing wins";
    const auto weighed = best(1.0f);
    ASSERT_TRUE(weighed.valid);
    EXPECT_FLOAT_EQ(weighed.aim, aims[0]);
    // Both swings were walked to a release; the near one is shorter to its release.
    const auto far = planner.ThrowTo(sight, pose, aims[1], 0.0f, 15.0f, {}, 1 / 60.0f, 0.3f, false);
    ASSERT_TRUE(far.valid);
    EXPECT_LT(weighed.turn * aims[0], far.turn * aims[1]);
}

} // namespace

namespace {

// Into the same wide left corner, a heavy weight per radian turned keeps the car straight on at the
// corner's far wall: that release still sees 20-odd metres of road, as much as the one round the
// bend does after its turn's cost. The weight per metre of way on counts where the road each
// release sees leads: straight on it ends at the wall close to where the swing began, round the
// bend it runs on up the next leg.
TEST(SwingPlanner, AWeightPerMetreOfWayOnTakesTheRoadThatLeadsOn) {
    game::SwingPlanner planner;
    planner.handling = {18.0f, 1.0f, 40.0f, 14.0f};
    planner.settings.turnWeight = 8.0f;
    WideCornerSight sight;
    const game::SwingPlanner::Pose pose{{-12.0f, -6.0f}, {1.0f, 0.0f}, 14.0f};
    const Vector2 hook{-12.0f, 0.0f}; // 6 m to the car's left
    const float quarterTurn = 0.5f * 3.14159265f;
    struct Case {
        float weight;
        float minTurn, maxTurn; // where the best release lies
    };
    for (const Case c :
         {Case{0.0f, 0.0f, 0.3f * quarterTurn}, Case{2.0f, 0.4f * quarterTurn, 1.3f * quarterTurn}}) {
        planner.settings.progressWeight = c.weight;
        const auto swing = planner.WalkSwing(sight, pose, hook, 1.0f, 0.0f, false);
        ASSERT_TRUE(swing.valid) << "weight " << c.weight;
        EXPECT_GE(swing.bestTurn, c.minTurn) << "weight " << c.weight;
        EXPECT_LE(swing.bestTurn, c.maxTurn) << "weight " << c.weight;
    }
}

} // namespace
