// Runs the built track generator the way a designer does and checks what it made: a track that
// loads, checkpoints across the road in driving order, a grid past the start line, and artwork
// whose road pixels are exactly where the road is.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <future>
#include <numbers>
#include <set>

#include "TrackTestSupport.h"
#include "scenes/track/TrackFile.h"
#include "scenes/track/TrackGeometry.h"

using platform::Vector2;
using scenes::TrackGeometry;

namespace {

const std::filesystem::path generator = std::filesystem::path(TR_TEST_TOOL_DIR) / "trackgen" / "trackgen";

struct ToolRun {
    int status = -1;
    std::string output;
};

ToolRun Generate(const std::filesystem::path& input, const std::filesystem::path& assets) {
    const std::filesystem::path log = assets.parent_path() / "trackgen.log";
    const std::string command = "\"" + generator.string() + "\" \"" + input.string() + "\" --assets \"" +
                                assets.string() + "\" > \"" + log.string() + "\" 2>&1";
    ToolRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.output = tracktest::ReadText(log);
    return run;
}

constexpr float radius = 60.0f;
constexpr float roadWidth = 12.0f;

// A ring driven counter-clockwise, starting at its east point.
std::string RingInput() {
    std::string points;
    for (int i = 0; i < 16; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 16.0f;
        points += (i ? ", [" : "[") + std::to_string(radius * std::cos(a)) + ", " +
                  std::to_string(radius * std::sin(a)) + "]";
    }
    return R"({"name": "Ring", "id": "ring", "roadWidth": 12, "dirtWidth": 5, "pixelsPerUnit": 4,
               "checkpointSpacing": 30, "seed": 3, "maxTile": 256, "points": [)" +
           points + "]}";
}

// Angle of p around the ring's centre, counted from the start line and growing along the driving
// direction, in [0, 2 pi).
float Around(Vector2 p) {
    float a = std::atan2(p.y, p.x);
    return a < 0 ? a + 2.0f * std::numbers::pi_v<float> : a;
}

class TrackGenerator : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(generator)) << generator << " has not been built";
        assets = scratch.path / "assets";
        input = scratch.path / "ring.json";
        tracktest::WriteText(input, RingInput());
    }
    tracktest::ScratchDir scratch;
    std::filesystem::path assets, input;
};

} // namespace

TEST_F(TrackGenerator, RingLoadsWithCheckpointsAcrossTheRoadInDrivingOrder) {
    const ToolRun run = Generate(input, assets);
    ASSERT_EQ(run.status, 0) << run.output;
    std::string error;
    auto track = scenes::TrackFile::Load(assets / "tracks/ring.json", assets, &error);
    ASSERT_TRUE(track) << error;
    EXPECT_EQ(track->name, "Ring");

    const float length = 2.0f * std::numbers::pi_v<float> * radius;
    ASSERT_EQ(track->checkpoints.size(), static_cast<std::size_t>(std::lround(length / 30.0f)));
    float previous = -1.0f;
    for (std::size_t k = 0; k < track->checkpoints.size(); ++k) {
        SCOPED_TRACE("checkpoint " + std::to_string(k));
        const scenes::TrackCheckpoint& c = track->checkpoints[k];
        const Vector2 centre = c.trigger.center;
        EXPECT_NEAR(centre.Magnitude(), radius, 0.3f);
        const float at = Around(centre);
        EXPECT_GT(at, previous + 0.1f); // strictly further round, in driving order
        previous = at;
        if (k == 0) {
            EXPECT_LT(std::min(at, 2.0f * std::numbers::pi_v<float> - at), 0.01f); // on the first point
        }
        // Facing along the road, counter-clockwise.
        const Vector2 tangent = Vector2{-centre.y, centre.x}.Normalized();
        EXPECT_GT(Vector2::Dot(TrackGeometry::Forward(c.trigger.angle), tangent), 0.99f);
        // Spanning the whole road.
        const Vector2 outward = centre.Normalized();
        EXPECT_TRUE(TrackGeometry::Contains(c.trigger, centre + outward * (roadWidth * 0.5f + 1.0f)));
        EXPECT_TRUE(TrackGeometry::Contains(c.trigger, centre - outward * (roadWidth * 0.5f + 1.0f)));
        // The exit lies further on and overlaps.
        EXPECT_GT(Around(c.exit.center), at);
        EXPECT_TRUE(TrackGeometry::Overlap(c.trigger, c.exit));
        ASSERT_TRUE(c.spawn);
        EXPECT_NEAR(c.spawn->position.Magnitude(), radius, 0.3f);
        EXPECT_GT(Around(c.spawn->position), Around(c.exit.center));
        EXPECT_GT(Vector2::Dot(TrackGeometry::Forward(c.spawn->angle), c.spawn->position.Normalized()),
                  -0.2f);
        EXPECT_GT(Vector2::Dot(TrackGeometry::Forward(c.spawn->angle),
                               Vector2{-c.spawn->position.y, c.spawn->position.x}.Normalized()),
                  0.99f);
    }

    // The grid stands past the start line, clear of every checkpoint box, before checkpoint 1.
    ASSERT_GE(track->startingPositions.size(), 4u);
    const float next = Around(track->checkpoints[1].trigger.center);
    for (const scenes::TrackPose& p : track->startingPositions) {
        EXPECT_GT(Around(p.position), Around(track->checkpoints[0].exit.center));
        EXPECT_LT(Around(p.position), next);
        for (const scenes::TrackCheckpoint& c : track->checkpoints) {
            EXPECT_FALSE(TrackGeometry::Contains(c.trigger, p.position));
            EXPECT_FALSE(TrackGeometry::Contains(c.exit, p.position));
        }
    }
    EXPECT_GT(Around(track->startLineExit), Around(track->checkpoints[0].exit.center));
    EXPECT_NEAR(track->startLineExit.Magnitude(), radius, 0.3f);

    // Walls close the ring on both sides of the road.
    ASSERT_EQ(track->walls.size(), 2u);
    for (const scenes::TrackWall& w : track->walls) {
        EXPECT_TRUE(w.closed);
        for (Vector2 p : w.points)
            EXPECT_NEAR(std::fabs(p.Magnitude() - radius), roadWidth * 0.5f + 5.0f, 0.2f);
    }
}

TEST_F(TrackGenerator, RoadPixelsAreWhereTheRoadIs) {
    const ToolRun run = Generate(input, assets);
    ASSERT_EQ(run.status, 0) << run.output;
    auto track = scenes::TrackFile::Load(assets / "tracks/ring.json", assets, nullptr);
    ASSERT_TRUE(track);
    EXPECT_GT(track->ground.size(), 1u) << "a 256 px tile limit splits the picture";
    tracktest::GroundReader ground(*track);
    ASSERT_TRUE(ground.Loaded());
    for (int i = 0; i < 90; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 90.0f;
        const Vector2 out{std::cos(a), std::sin(a)};
        SCOPED_TRACE("angle " + std::to_string(a));
        for (float r : {radius, radius - 5.5f, radius + 5.5f}) {
            auto px = ground.At(out * r);
            ASSERT_TRUE(px);
            EXPECT_TRUE(px->IsRoad()) << r << ": " << px->r << "," << px->g << "," << px->b;
        }
        for (float r : {radius - 7.0f, radius + 7.0f, radius + 14.0f, radius - 20.0f}) {
            auto px = ground.At(out * r);
            ASSERT_TRUE(px);
            EXPECT_FALSE(px->IsRoad()) << r << ": " << px->r << "," << px->g << "," << px->b;
        }
    }
    EXPECT_FALSE(ground.At({0, 0})->IsRoad());

    ASSERT_TRUE(track->cover);
    EXPECT_EQ(track->cover->width, 256);
    EXPECT_EQ(track->cover->height, 144);
}

// Kerbs as a player sees them (the detail artwork): red and white stripes 0.75 m long measured along
// each kerb, the inner one as the outer, and square across it, so the colour at the kerb's middle is
// the colour at both of its sides. Stripes counted along the centre line and only stretched for the
// kerb's side would change colour every few centimetres across the kerb, far from the start line.
TEST_F(TrackGenerator, KerbStripesAreThreeQuartersOfAMetreAlongTheKerbAndSquareAcrossIt) {
    const ToolRun run = Generate(input, assets);
    ASSERT_EQ(run.status, 0) << run.output;
    auto track = scenes::TrackFile::Load(assets / "tracks/ring.json", assets, nullptr);
    ASSERT_TRUE(track);
    tracktest::DrawnArt art(*track);
    ASSERT_TRUE(art.Loaded());
    enum Kind { Red, White, Other };
    auto kind = [&](Vector2 p) {
        const auto px = art.At(p);
        if (!px) return Other;
        if (px->r > 150 && px->g < 110 && px->b < 120) return Red;
        if (px->r > 200 && px->g > 200 && px->b > 200) return White;
        return Other;
    };
    const float half = roadWidth * 0.5f;
    for (const float middle : {radius + half - 0.5f, radius - half + 0.5f}) {
        SCOPED_TRACE("kerb at radius " + std::to_string(middle));
        const float step = 0.02f;                 // metres along the kerb
        std::vector<std::pair<Kind, float>> runs; // colour and where it starts, metres along
        struct Sample {
            float s;
            Kind middle, inside, outside;
        };
        std::vector<Sample> samples;
        for (float s = 0.3f * middle; s < 5.9f * middle; s += step) {
            const Vector2 out{std::cos(s / middle), std::sin(s / middle)};
            const Kind k = kind(out * middle);
            if (k != Other && (runs.empty() || runs.back().first != k)) runs.push_back({k, s});
            samples.push_back({s, k, kind(out * (middle - 0.3f)), kind(out * (middle + 0.3f))});
        }
        // Across the kerb, away from a stripe's ends (a texel's blend of both colours).
        int across = 0, differ = 0;
        std::size_t next = 0;
        for (const Sample& sample : samples) {
            while (next < runs.size() && runs[next].second <= sample.s) ++next;
            if (next == 0 || next >= runs.size() || sample.middle == Other) continue;
            if (sample.s - runs[next - 1].second < 0.2f || runs[next].second - sample.s < 0.2f) continue;
            ++across;
            differ += (sample.inside != sample.middle) + (sample.outside != sample.middle);
        }
        ASSERT_GT(runs.size(), 40u) << "no striped kerb found";
        for (std::size_t i = 1; i + 1 < runs.size(); ++i)
            EXPECT_NEAR(runs[i + 1].second - runs[i].second, 0.75f, 0.15f)
                << "stripe " << i << " at " << runs[i].second << " m";
        EXPECT_GT(across, 1000);
        EXPECT_LT(differ, across / 50) << differ << " of " << across << " points differ across the kerb";
    }
}

TEST_F(TrackGenerator, SameInputPaintsTheSamePixels) {
    ASSERT_EQ(Generate(input, assets).status, 0);
    const std::string first = tracktest::ReadText(assets / "sprites/tracks/ring_ground_0_0.png");
    const std::string track = tracktest::ReadText(assets / "tracks/ring.json");
    ASSERT_EQ(Generate(input, assets).status, 0);
    EXPECT_EQ(tracktest::ReadText(assets / "sprites/tracks/ring_ground_0_0.png"), first);
    EXPECT_EQ(tracktest::ReadText(assets / "tracks/ring.json"), track);
}

TEST_F(TrackGenerator, RefusesACentreLineThatCannotBeATrack) {
    struct Case {
        std::string input, expected;
    };
    const std::vector<Case> cases{
        // A hairpin tighter than the road and its dirt.
        {R"({"name": "T", "id": "t", "points": [[0, 0], [100, 0], [104, 3], [100, 6], [0, 6]]})",
         "bends with a radius"},
        // Two straights closer than the road and its dirt.
        {R"({"name": "T", "id": "t", "roadWidth": 10, "dirtWidth": 2, "points": [[0, 0], [50, 0], [100, 0], [150, 0], [200, 0], [200, 100], [120, 100],
            [120, 10], [80, 10], [80, 100], [0, 100]]})",
         "overlaps itself"},
        {R"({"name": "T", "id": "t", "points": [[0, 0], [100, 0], [100, 100]]})",
         "points: needs at least 4 entries"},
        {R"({"name": "T", "id": "../t", "points": [[0, 0], [100, 0], [100, 100], [0, 100]]})",
         "id: may hold only"},
        {R"({"name": "T", "id": "t", "roadWidth": "wide", "points": [[0, 0], [100, 0], [100, 100], [0, 100]]})",
         "roadWidth: must be a number"},
        {R"({"name": "T", "id": "t", "points": [[0, 0], [100, 0], [100, 100], [0, 100]])", "truncated file"},
    };
    for (const Case& c : cases) {
        tracktest::WriteText(input, c.input);
        const ToolRun run = Generate(input, assets);
        EXPECT_EQ(run.status, 1) << c.input << "\n" << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos)
            << "wanted: " << c.expected << "\ngot: " << run.output;
        EXPECT_FALSE(std::filesystem::exists(assets / "tracks/t.json"));
    }
}

// A small loop laid from pieces, with a fork on its top straight: the main way runs straight on,
// the branch bows out round an island and comes back onto the same line.
constexpr const char* forkPieces = R"(
  {"straight": 60}, {"turn": 90, "radius": 8}, {"straight": 30}, {"turn": 90, "radius": 8},
  {"straight": 20}, {"straight": 70}, {"straight": 20}, {"turn": 90, "radius": 8}, {"straight": 30},
  {"turn": 90, "radius": 8}, {"straight": 50})";
constexpr const char* forkBranch = R"(
  {"turn": -45, "radius": 9}, {"straight": 30}, {"turn": 45, "radius": 9}, {"straight": 2.118},
  {"turn": 45, "radius": 9}, {"straight": 30}, {"turn": -45, "radius": 9})";

std::string ForkInput(const std::string& pieces = forkPieces, const std::string& branch = forkBranch) {
    return std::string(R"({"name": "Fork", "id": "fork", "pixelsPerUnit": 4, "maxTile": 512, "seed": 5,
        "trucks": [{"waypoints": [[0, 20], [0, 70], [10, 80], [20, 70], [20, 20]], "lapTime": 12}],
        "pieces": [)") +
           pieces + R"(], "branches": [{"from": 5, "to": 6, "pieces": [)" + branch + "]}]}";
}

TEST_F(TrackGenerator, PiecesWithAForkMakeOneCheckpointForBothWaysAndWallsRoundTheIsland) {
    tracktest::WriteText(input, ForkInput());
    const ToolRun run = Generate(input, assets);
    ASSERT_EQ(run.status, 0) << run.output;
    std::string error;
    auto track = scenes::TrackFile::Load(assets / "tracks/fork.json", assets, &error);
    ASSERT_TRUE(track) << error;
    tracktest::GroundReader ground(*track);
    ASSERT_TRUE(ground.Loaded());
    auto road = [&](Vector2 p) {
        auto px = ground.At(p);
        return px && px->IsRoad();
    };
    // Top straight y = 46 from x = 40 to -30, driven west; the branch bows north to y = 72.5.
    std::vector<const scenes::TrackCheckpoint*> forks;
    for (const scenes::TrackCheckpoint& c : track->checkpoints) {
        EXPECT_NEAR(std::fmod(std::fabs(c.trigger.angle) + 0.5f, 45.0f), 0.5f, 0.6f)
            << "checkpoints stand on straights";
        if (!c.alternatives.empty()) forks.push_back(&c);
    }
    ASSERT_EQ(forks.size(), 1u);
    const scenes::TrackCheckpoint& fork = *forks.front();
    ASSERT_EQ(fork.alternatives.size(), 1u);
    const scenes::CheckpointRoute& branch = fork.alternatives.front();
    EXPECT_NEAR(fork.trigger.center.y, 46.0f, 0.1f);
    EXPECT_GT(fork.trigger.center.x, -30.0f);
    EXPECT_LT(fork.trigger.center.x, 40.0f);
    EXPECT_GT(branch.trigger.center.y, 46.0f + 11.0f) << "on the branch, clear of the main way";
    // The main way's box faces west, the branch's north-west up its first straight; each spans its
    // own road.
    const Vector2 west{-1, 0}, northWest = Vector2{-1, 1}.Normalized();
    for (auto [r, along] : {std::pair{static_cast<const scenes::CheckpointRoute*>(&fork), west},
                            std::pair{&branch, northWest}}) {
        EXPECT_GT(Vector2::Dot(TrackGeometry::Forward(r->trigger.angle), along), 0.99f);
        const Vector2 across{-along.y, along.x};
        for (float side : {-5.0f, 0.0f, 5.0f})
            EXPECT_TRUE(TrackGeometry::Contains(r->trigger, r->trigger.center + across * side));
        ASSERT_TRUE(r->spawn);
        EXPECT_TRUE(road(r->spawn->position));
        EXPECT_GT(Vector2::Dot(TrackGeometry::Forward(r->spawn->angle), along), 0.99f);
    }
    EXPECT_FALSE(TrackGeometry::Contains(fork.trigger, branch.trigger.center));
    EXPECT_FALSE(TrackGeometry::Contains(branch.trigger, fork.trigger.center));
    // The loop's outside, its inside and the island between the two ways each have a wall; none of
    // them stands on the road.
    ASSERT_EQ(track->walls.size(), 3u);
    for (const scenes::TrackWall& w : track->walls)
        for (Vector2 p : w.points) EXPECT_FALSE(road(p)) << p.x << ", " << p.y;
    EXPECT_TRUE(road({5, 46}));
    EXPECT_TRUE(road({5, 72.5f}));
    EXPECT_FALSE(road({5, 59})) << "the island";
    // The surroundings colour is the colour at the picture's edge, so the picture ends seamlessly.
    ASSERT_TRUE(track->background);
    for (const scenes::GroundSprite& g : track->ground) {
        const Vector2 corner = g.box.center - g.box.size * 0.5f + Vector2{0.1f, 0.1f};
        if (std::fabs(corner.x -
                      (track->ground.front().box.center.x - track->ground.front().box.size.x * 0.5f)) > 1)
            continue; // only tiles on the picture's left edge
        auto px = ground.At(corner);
        ASSERT_TRUE(px);
        EXPECT_NEAR(px->r, track->background->r * 255.0f, 1.0f);
        EXPECT_NEAR(px->g, track->background->g * 255.0f, 1.0f);
        EXPECT_NEAR(px->b, track->background->b * 255.0f, 1.0f);
    }
    // The truck starts at its first point facing the second, drives through the rest and has a
    // picture and a collider.
    ASSERT_EQ(track->trucks.size(), 1u);
    const scenes::TrackTruck& truck = track->trucks.front();
    EXPECT_EQ(truck.start.position, (Vector2{0, 20}));
    EXPECT_GT(Vector2::Dot(TrackGeometry::Forward(truck.start.angle), {0, 1}), 0.99f);
    EXPECT_EQ(truck.waypoints.size(), 4u);
    ASSERT_TRUE(truck.sprite);
    EXPECT_TRUE(std::filesystem::exists(assets / truck.sprite->image.path));
    ASSERT_TRUE(truck.colliderSize);
}

namespace {

// A loop driven counter-clockwise whose top straight (y = 76, driven west from x = 100 to 0) has a
// detour north round a field: right 90, 14 m, left 90, 8 m, left 90, 14 m, right 90 (all R 8),
// from x = 86 to x = 46, with a dirt cut 18 m wide straight across its base.
std::string CutInput(const std::string& cuts) {
    return R"({"name": "Cut", "id": "cut", "roadWidth": 11, "dirtWidth": 4, "pixelsPerUnit": 4, "seed": 5,
               "maxTile": 256, "checkpointSpacing": 30, "pieces": [
      {"straight": 100}, {"turn": 90, "radius": 8}, {"straight": 60}, {"turn": 90, "radius": 8},
      {"straight": 14}, {"turn": -90, "radius": 8}, {"straight": 14}, {"turn": 90, "radius": 8},
      {"straight": 8}, {"turn": 90, "radius": 8}, {"straight": 14}, {"turn": -90, "radius": 8},
      {"straight": 46}, {"turn": 90, "radius": 8}, {"straight": 60}, {"turn": 90, "radius": 8}],
      "cuts": [)" +
           cuts + "]}";
}

} // namespace

// A cut is dirt a car can drive across: no road, no wall, no checkpoint a car taking it would
// miss; the detour round it keeps its road and its island.
TEST_F(TrackGenerator, ACutIsDirtWithinTheWallsAndNoCheckpointStandsOnTheRoadItLeavesOut) {
    tracktest::WriteText(input, CutInput(R"({"from": 5, "to": 12, "width": 18})"));
    const ToolRun run = Generate(input, assets);
    ASSERT_EQ(run.status, 0) << run.output;
    std::string error;
    auto track = scenes::TrackFile::Load(assets / "tracks/cut.json", assets, &error);
    ASSERT_TRUE(track) << error;
    tracktest::GroundReader ground(*track);
    ASSERT_TRUE(ground.Loaded());
    auto road = [&](Vector2 p) {
        auto px = ground.At(p);
        return px && px->IsRoad();
    };
    EXPECT_TRUE(road({78, 90})) << "the detour's first leg";
    EXPECT_TRUE(road({54, 90})) << "its last leg";
    EXPECT_TRUE(road({66, 106})) << "its top";
    for (Vector2 p : {Vector2{66, 76}, Vector2{66, 70}, Vector2{66, 82}}) EXPECT_FALSE(road(p)) << p.y;
    // Walls: the loop's outside and inside and the island inside the detour; none across the cut.
    EXPECT_EQ(track->walls.size(), 3u);
    for (const scenes::TrackWall& w : track->walls)
        for (Vector2 p : w.points) {
            EXPECT_FALSE(road(p)) << p.x << ", " << p.y;
            EXPECT_FALSE(p.x > 50 && p.x < 82 && std::fabs(p.y - 76) < 8.5f) << p.x << ", " << p.y;
        }
    for (const scenes::TrackCheckpoint& c : track->checkpoints)
        EXPECT_FALSE(c.trigger.center.x > 46 && c.trigger.center.x < 86 && c.trigger.center.y > 70)
            << "a checkpoint the cut leaves out, at " << c.trigger.center.x << ", " << c.trigger.center.y;
    // A cut must leave out road, from a piece after the first to a later one.
    for (const char* bad : {R"({"from": 4, "to": 5, "width": 18})", R"({"from": 0, "to": 5, "width": 18})",
                            R"({"from": 12, "to": 5, "width": 18})"}) {
        tracktest::WriteText(input, CutInput(bad));
        const ToolRun refused = Generate(input, assets);
        EXPECT_EQ(refused.status, 1) << bad;
        EXPECT_NE(refused.output.find("cuts[0]"), std::string::npos) << refused.output;
    }
}

TEST_F(TrackGenerator, RefusesPiecesThatCannotBeATrackAndSaysWhere) {
    struct Case {
        std::string input, expected;
    };
    const std::string forkOpen =
        std::string(forkPieces).replace(std::string(forkPieces).rfind("50"), 2, "45");
    const std::string branchShort =
        std::string(forkBranch).replace(std::string(forkBranch).find("2.118"), 5, "0.118");
    const std::vector<Case> cases{
        // The last straight 5 m short: the loop ends 5 m behind its start.
        {ForkInput(forkOpen), "does not close: it ends -5.00 m ahead of and 0.00 m to the left of the start"},
        {ForkInput(forkPieces, branchShort),
         "branches[0]: does not meet the start of main piece 6: it ends -2.00 m ahead"},
        // Turns that add up to 450 degrees: the loop crosses itself before it could close.
        {R"({"name": "T", "id": "t", "pieces": [{"straight": 40}, {"turn": 90, "radius": 8}, {"straight": 40},
            {"turn": 90, "radius": 8}, {"straight": 40}, {"turn": 90, "radius": 8}, {"straight": 80},
            {"turn": 90, "radius": 8}, {"straight": 20}, {"turn": 90, "radius": 8}]})",
         "does not close"},
        // A square whose far side is folded back onto its near side.
        {R"({"name": "T", "id": "t", "pieces": [{"straight": 60}, {"turn": 180, "radius": 5},
            {"straight": 60}, {"turn": 180, "radius": 5}]})",
         "overlaps itself"},
        // Two long straights side by side, 15 m apart: no room for a wall, and cutting across saves the lap.
        {R"({"name": "T", "id": "t", "pieces": [{"straight": 100}, {"turn": 180, "radius": 7.5},
            {"straight": 100}, {"turn": 180, "radius": 7.5}]})",
         "too close for a wall"},
        {R"({"name": "T", "id": "t", "pieces": [{"turn": 90, "radius": 8}, {"straight": 10}]})",
         "the first piece must be a straight"},
        {R"({"name": "T", "id": "t", "pieces": [{"straight": 10, "radius": 4}, {"straight": 10}]})",
         "pieces[0].radius: belongs to a turn"},
        {R"({"name": "T", "id": "t", "pieces": [{"straight": 10}, {"turn": 90, "radius": 1}]})",
         "pieces[1].radius: must be from 3 to 500 m"},
        {R"({"name": "T", "id": "t", "points": [[0, 0], [1, 0], [1, 1], [0, 1]], "pieces": [{"straight": 1}, {"straight": 1}]})",
         "points: give either pieces or points"},
    };
    for (const Case& c : cases) {
        tracktest::WriteText(input, c.input);
        const ToolRun run = Generate(input, assets);
        EXPECT_EQ(run.status, 1) << c.input << "\n" << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos)
            << "wanted: " << c.expected << "\ngot: " << run.output;
        EXPECT_FALSE(std::filesystem::exists(assets / "tracks/t.json"));
        EXPECT_FALSE(std::filesystem::exists(assets / "tracks/fork.json"));
    }
}

// Every shipped track: its checkpoints (every way of a fork), spawn points and grid sit on road
// pixels and face down the road, its walls on dirt, no two checkpoints' boxes touch, no stretch of a
// lap runs further than a car can be put back from, and the picture's edge is the surroundings colour.
class ShippedTrack : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedTrack, IsConsistentWithItsArtwork) {
    std::string error;
    auto track =
        scenes::TrackFile::Load(tracktest::GameAssets() / GetParam(), tracktest::GameAssets(), &error);
    ASSERT_TRUE(track) << error;
    tracktest::GroundReader ground(*track);
    ASSERT_TRUE(ground.Loaded());
    auto road = [&](Vector2 p) {
        auto px = ground.At(p);
        return px && px->IsRoad();
    };
    // Down the road: a little ahead of a pose along its heading is still road, and so is the
    // centre of its own lane a car length on.
    auto facesTheRoad = [&](const scenes::TrackPose& p) {
        const Vector2 ahead = TrackGeometry::Forward(p.angle);
        return road(p.position + ahead * 4.0f) && road(p.position + ahead * 8.0f);
    };
    ASSERT_GE(track->checkpoints.size(), 3u);
    std::vector<scenes::CheckpointRoute> routes;
    for (const scenes::TrackCheckpoint& c : track->checkpoints) {
        routes.push_back(c);
        routes.insert(routes.end(), c.alternatives.begin(), c.alternatives.end());
    }
    for (std::size_t k = 0; k < routes.size(); ++k) {
        const scenes::CheckpointRoute& c = routes[k];
        EXPECT_TRUE(road(c.trigger.center)) << k;
        EXPECT_TRUE(road(c.exit.center)) << k;
        ASSERT_TRUE(c.spawn);
        EXPECT_TRUE(road(c.spawn->position)) << k;
        EXPECT_TRUE(facesTheRoad(*c.spawn)) << k;
        for (std::size_t j = k + 1; j < routes.size(); ++j) {
            const scenes::CheckpointRoute& d = routes[j];
            EXPECT_FALSE(TrackGeometry::Overlap(c.trigger, d.trigger) ||
                         TrackGeometry::Overlap(c.exit, d.trigger) ||
                         TrackGeometry::Overlap(c.trigger, d.exit) || TrackGeometry::Overlap(c.exit, d.exit))
                << k << " and " << j;
        }
    }
    // Checkpoints in a row are never further apart than a long straight and its corners: a car put
    // back after a crash loses at most that much.
    for (std::size_t k = 0; k < track->checkpoints.size(); ++k) {
        const Vector2 a = track->checkpoints[k].trigger.center;
        const Vector2 b = track->checkpoints[(k + 1) % track->checkpoints.size()].trigger.center;
        EXPECT_LT(Vector2::Distance(a, b), 100.0f) << k;
    }
    ASSERT_GE(track->startingPositions.size(), 4u);
    for (const scenes::TrackPose& p : track->startingPositions) {
        EXPECT_TRUE(road(p.position));
        EXPECT_TRUE(facesTheRoad(p));
    }
    for (const scenes::TrackWall& w : track->walls)
        for (Vector2 p : w.points) EXPECT_FALSE(road(p)) << p.x << ", " << p.y;
    EXPECT_TRUE(road(track->cameraStartingPosition));
    EXPECT_TRUE(road(track->startLineExit));
    ASSERT_TRUE(track->background);
    float left = 1e9f, top = -1e9f;
    for (const scenes::GroundSprite& g : track->ground) {
        if (!g.surface) continue;
        left = std::min(left, g.box.center.x - g.box.size.x * 0.5f);
        top = std::max(top, g.box.center.y + g.box.size.y * 0.5f);
    }
    auto corner = ground.At({left + 0.1f, top - 0.1f});
    ASSERT_TRUE(corner);
    EXPECT_NEAR(corner->g, track->background->g * 255.0f, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Tracks, ShippedTrack,
                         ::testing::Values("tracks/desert.json", "tracks/meadow.json", "tracks/quarry.json",
                                           "tracks/pinball.json", "tracks/haulroad.json"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = std::filesystem::path(info.param).stem().string();
                             return name;
                         });

// The shipped artwork is what the generator paints: each shipped track's layout regenerated into a
// fresh folder gives the committed track file and every picture it and the track list name, byte for
// byte, and nothing the generator writes is left out of the game's folder.
TEST(ShippedArtwork, RegeneratingGivesTheCommittedBytes) {
    ASSERT_TRUE(std::filesystem::exists(generator)) << generator << " has not been built";
    tracktest::ScratchDir scratch;
    const std::filesystem::path layouts = std::filesystem::path(TR_TEST_SOURCE_DIR) / "tools" / "trackgen";
    const std::vector<std::string> ids = {"desert", "meadow", "quarry", "pinball", "haulroad"};
    std::vector<std::future<ToolRun>> runs;
    for (const std::string& id : ids) {
        const std::filesystem::path out = scratch.path / id / "assets";
        std::filesystem::create_directories(out);
        runs.push_back(
            std::async(std::launch::async, [=] { return Generate(layouts / (id + ".json"), out); }));
    }
    for (std::size_t k = 0; k < ids.size(); ++k) {
        SCOPED_TRACE(ids[k]);
        const ToolRun run = runs[k].get();
        ASSERT_EQ(run.status, 0) << run.output;
        const std::filesystem::path fresh = scratch.path / ids[k] / "assets";
        std::size_t compared = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(fresh)) {
            if (!entry.is_regular_file()) continue;
            const std::filesystem::path relative = std::filesystem::relative(entry.path(), fresh);
            const std::filesystem::path shipped = tracktest::GameAssets() / relative;
            ASSERT_TRUE(std::filesystem::exists(shipped)) << relative << " is painted but not shipped";
            EXPECT_TRUE(tracktest::ReadText(entry.path()) == tracktest::ReadText(shipped))
                << relative << " differs from what the generator paints: regenerate it";
            ++compared;
        }
        EXPECT_GE(compared, 4u);
    }
}
