// Runs the built track generator the way a designer does and checks what it made: a track that
// loads, checkpoints across the road in driving order, a grid past the start line, and artwork
// whose road pixels are exactly where the road is.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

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

ToolRun Generate(const std::filesystem::path &input, const std::filesystem::path &assets) {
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
        const scenes::TrackCheckpoint &c = track->checkpoints[k];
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
    for (const scenes::TrackPose &p : track->startingPositions) {
        EXPECT_GT(Around(p.position), Around(track->checkpoints[0].exit.center));
        EXPECT_LT(Around(p.position), next);
        for (const scenes::TrackCheckpoint &c : track->checkpoints) {
            EXPECT_FALSE(TrackGeometry::Contains(c.trigger, p.position));
            EXPECT_FALSE(TrackGeometry::Contains(c.exit, p.position));
        }
    }
    EXPECT_GT(Around(track->startLineExit), Around(track->checkpoints[0].exit.center));
    EXPECT_NEAR(track->startLineExit.Magnitude(), radius, 0.3f);

    // Walls close the ring on both sides of the road.
    ASSERT_EQ(track->walls.size(), 2u);
    for (const scenes::TrackWall &w : track->walls) {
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
    for (const Case &c : cases) {
        tracktest::WriteText(input, c.input);
        const ToolRun run = Generate(input, assets);
        EXPECT_EQ(run.status, 1) << c.input << "\n" << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos)
            << "wanted: " << c.expected << "\ngot: " << run.output;
        EXPECT_FALSE(std::filesystem::exists(assets / "tracks/t.json"));
    }
}

// The shipped track: its checkpoints, spawn points and grid sit on road pixels, its walls on dirt,
// and no two checkpoints' boxes touch.
TEST(ShippedTrack, DesertIsConsistentWithItsArtwork) {
    std::string error;
    auto track = scenes::TrackFile::Load(tracktest::GameAssets() / "tracks/desert.json",
                                         tracktest::GameAssets(), &error);
    ASSERT_TRUE(track) << error;
    tracktest::GroundReader ground(*track);
    ASSERT_TRUE(ground.Loaded());
    auto road = [&](Vector2 p) {
        auto px = ground.At(p);
        return px && px->IsRoad();
    };
    ASSERT_GE(track->checkpoints.size(), 18u);
    for (std::size_t k = 0; k < track->checkpoints.size(); ++k) {
        const scenes::TrackCheckpoint &c = track->checkpoints[k];
        EXPECT_TRUE(road(c.trigger.center)) << k;
        EXPECT_TRUE(road(c.exit.center)) << k;
        ASSERT_TRUE(c.spawn);
        EXPECT_TRUE(road(c.spawn->position)) << k;
        for (std::size_t j = k + 1; j < track->checkpoints.size(); ++j) {
            const scenes::TrackCheckpoint &d = track->checkpoints[j];
            EXPECT_FALSE(TrackGeometry::Overlap(c.trigger, d.trigger) ||
                         TrackGeometry::Overlap(c.exit, d.trigger) ||
                         TrackGeometry::Overlap(c.trigger, d.exit) || TrackGeometry::Overlap(c.exit, d.exit))
                << k << " and " << j;
        }
    }
    ASSERT_GE(track->startingPositions.size(), 4u);
    for (const scenes::TrackPose &p : track->startingPositions)
        EXPECT_TRUE(road(p.position));
    for (const scenes::TrackWall &w : track->walls)
        for (Vector2 p : w.points)
            EXPECT_FALSE(road(p)) << p.x << ", " << p.y;
    EXPECT_TRUE(road(track->cameraStartingPosition));
}
