#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "game/flow/GameLayers.h"
#include "game/race/AlternativeCheckPoint.h"
#include "game/race/LevelSetup.h"
#include "game/race/Tracker.h"
#include "game/race/TrackerDisplay.h"
#include "game/vehicle/FrictionDetection.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "scenes/TrackScene.h"
#include "scenes/track/TrackFile.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

const fs::path kSource = TR_TEST_SOURCE_DIR;

struct NullDisplay : game::TrackerDisplay {
    void UpdateLapText(int) override {}
    void UpdateRankText(int) override {}
    void RankUpAnimation() override {}
    void RankDownAnimation() override {}
    void LapUpAnimation() override {}
    void LapDownAnimation() override {}
};

// Hands the car's trigger contacts to its tracker, as the car's trigger relay does in the game.
struct Relay : Component {
    Ref<game::Tracker> tracker;
    std::vector<int> passed; // checkpoint ids in the order the tracker took them as last passed
    void OnTriggerEnter(Collider2D* other) override { Forward(other, true); }
    void OnTriggerExit(Collider2D* other) override { Forward(other, false); }
    void Forward(Collider2D* other, bool entered) {
        tracker->CheckIfTracker(other, entered);
        if (passed.empty() || passed.back() != tracker->lastCheckpointId)
            passed.push_back(tracker->lastCheckpointId);
    }
};

// Steers a dynamic body through a list of points at a fixed speed.
struct Driver : Component {
    std::vector<Vector2> route;
    size_t next = 0;
    float speed = 12.0f;
    void FixedUpdate() override {
        auto* body = GetComponent<Rigidbody2D>();
        if (next >= route.size()) {
            body->SetVelocity({0, 0});
            return;
        }
        Vector2 pos = body->Position();
        Vector2 to = route[next] - pos;
        if (to.Magnitude() < 0.5f) {
            ++next;
            return;
        }
        body->SetVelocity(to.Normalized() * speed);
    }
    bool Done() const { return next >= route.size(); }
};

class TrackSceneTest : public ::testing::Test {
protected:
    void SetUp() override { physics = engine.AddSystem(std::make_unique<PhysicsWorld2D>()); }

    game::LevelSetup* Load(const fs::path& file, const fs::path& assets) {
        EXPECT_TRUE(scenes::TrackScene::Build(engine.GetWorld(), file, assets, "", ""));
        auto* level = engine.GetWorld().FindObjectOfType<game::LevelSetup>();
        if (level) level->SetUpCheckPointIds();
        return level;
    }

    Relay* MakeCar(game::LevelSetup* level, Vector2 start, std::vector<Vector2> route) {
        World& world = engine.GetWorld();
        GameObject* display = world.CreateGameObject("display");
        auto* hud = display->AddComponent<NullDisplay>();
        GameObject* car = world.CreateGameObject("car");
        car->layer = game::GameLayers::Cars;
        car->transform()->SetPosition(Vector3(start));
        car->AddComponent<Rigidbody2D>([](Rigidbody2D& b) { b.mass = 1.0f; });
        car->AddComponent<CircleCollider2D>([](CircleCollider2D& c) { c.radius = 0.8f; });
        auto* tracker = car->AddComponent<game::Tracker>();
        car->SetActive(true);
        tracker->SetupOnChangedLap(hud, level);
        auto* relay = car->AddComponent<Relay>([&](Relay& r) { r.tracker = tracker; });
        car->AddComponent<Driver>([&](Driver& d) { d.route = std::move(route); });
        return relay;
    }

    void RunUntilDone(Relay* car, int maxFrames = 6000) {
        auto* driver = car->GetComponent<Driver>();
        for (int i = 0; i < maxFrames && !driver->Done(); ++i) engine.Frame(1.0 / 60.0);
        for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60.0);
        ASSERT_TRUE(driver->Done());
    }

    Engine engine;
    PhysicsWorld2D* physics = nullptr;
};

TEST_F(TrackSceneTest, FixtureTrackBuildsItsDescription) {
    auto* level = Load(kSource / "tests/fixtures/tracks/square.json", kSource / "tests/fixtures/assets");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->IsRaceTrack());
    EXPECT_EQ(level->raceTrack->thisName, "Fixture Square");
    ASSERT_EQ(level->checkpoints.size(), 4u);
    EXPECT_EQ(level->GetStartingPosition().size(), 2u);
    // Poses face their heading with the object's +x axis: the grid faces east.
    Vector3 forward = level->GetStartingPosition()[0]->Right();
    EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
    // The fork: both routes are candidates and carry the fork's id.
    auto* fork = dynamic_cast<game::AlternativeCheckPoint*>(level->checkpoints[2].Get());
    ASSERT_NE(fork, nullptr);
    ASSERT_EQ(fork->alternativeCheckPoints.size(), 2u);
    for (const auto& route : fork->alternativeCheckPoints) {
        EXPECT_EQ(route->Id(), 2);
        EXPECT_EQ(route->checkpointExit->Id(), 2);
        EXPECT_NE(route->GetSpawnPoint(), nullptr);
    }
    EXPECT_FLOAT_EQ(fork->GetClosestCheckPointPosition({0, 49, 0}), 1.0f); // the upper route is nearer
}

TEST_F(TrackSceneTest, ABodyDrivenRoundTheRightWayCountsOneLapAndBackTheWrongWayTakesItAway) {
    auto* level = Load(kSource / "tests/fixtures/tracks/square.json", kSource / "tests/fixtures/assets");
    ASSERT_NE(level, nullptr);
    Relay* car = MakeCar(level, {12, -30}, {{50, -30}, {50, 30}, {-50, 30}, {-50, -30}, {12, -30}});
    auto* tracker = car->tracker.Get();
    RunUntilDone(car);
    EXPECT_EQ(tracker->lapCount, 1);
    EXPECT_EQ(car->passed, (std::vector<int>{1, 2, 3, 0}));

    car->GetComponent<Driver>()->route = {{-12, -30}};
    car->GetComponent<Driver>()->next = 0;
    RunUntilDone(car);
    EXPECT_EQ(tracker->lapCount, 0);
}

TEST_F(TrackSceneTest, GeneratedTrackIsPassedCheckpointByCheckpointInOrder) {
    const fs::path assets = kSource / "assets";
    auto* level = Load(assets / "tracks/desert.json", assets);
    ASSERT_NE(level, nullptr);
    const size_t n = level->checkpoints.size();
    ASSERT_GE(n, 3u);
    // Follow the centre line through every checkpoint and back over the start line; the walls are
    // out of the way for this (the road between checkpoints curves).
    physics->IgnoreLayerCollision(game::GameLayers::Cars, game::GameLayers::Walls);
    std::vector<Vector2> route;
    for (size_t i = 1; i < n; ++i) route.push_back(level->checkpoints[i]->GetThisPosition().XY());
    Vector3 startLine = level->checkpoints[0]->GetThisPosition();
    Vector3 beyond = level->GetStartingPosition()[0]->Position();
    route.push_back(startLine.XY());
    route.push_back(beyond.XY());
    Relay* car = MakeCar(level, beyond.XY(), route);
    RunUntilDone(car, 20000);
    std::vector<int> expected;
    for (size_t i = 1; i < n; ++i) expected.push_back(static_cast<int>(i));
    expected.push_back(0);
    EXPECT_EQ(car->passed, expected);
    EXPECT_EQ(car->tracker->lapCount, 1);
}

TEST_F(TrackSceneTest, ADamagedTrackFileLeavesAnEmptySceneAndAMessage) {
    Log::StartCapture();
    EXPECT_FALSE(scenes::TrackScene::Build(engine.GetWorld(),
                                           kSource / "tests/fixtures/tracks/truncated.json",
                                           kSource / "tests/fixtures/assets", "", ""));
    std::string log = Log::StopCapture();
    EXPECT_NE(log.find("truncated.json"), std::string::npos);
    EXPECT_EQ(engine.GetWorld().FindObjectOfType<game::LevelSetup>(), nullptr);
}

} // namespace

// The road reader on every shipped track, through the car's own ground ray: the detail artwork
// drawn over the road blends its edges and paints texture, so the road is read from the surface
// picture below it. Each track starts with a straight along +x from (0, 0) into a 90 degree
// corner; the points lie across that straight (road 11 m wide, 4 m of dirt, the wall) and on the
// kerbs in the middle of the corner.
TEST_F(TrackSceneTest, TheRoadIsReadRightOnRoadKerbDirtAndWallOfEveryTrack) {
    struct Track {
        const char* file;
        float straight, radius;
        bool left;
    };
    const Track tracks[] = {{"desert", 90, 8, true},
                            {"meadow", 80, 9, false},
                            {"quarry", 60, 8, true},
                            {"pinball", 45, 7, true},
                            {"haulroad", 150, 9, true}};
    const fs::path assets = kSource / "assets";
    for (const Track& t : tracks) {
        SCOPED_TRACE(t.file);
        Engine local;
        local.AddSystem(std::make_unique<PhysicsWorld2D>());
        ASSERT_TRUE(scenes::TrackScene::Build(
            local.GetWorld(), assets / "tracks" / (std::string(t.file) + ".json"), assets, "", ""));
        GameObject* car = local.GetWorld().CreateGameObject("car");
        auto* reader = car->AddComponent<game::FrictionDetection>(
            [](game::FrictionDetection& f) { f.layerMask = 1u << game::GameLayers::Ground; });
        // The art drawn over the road has no ground box and keeps no pixels for the reader.
        int drawnOnly = 0;
        std::vector<SpriteRenderer*> renderers;
        local.GetWorld().FindObjectsOfType(renderers);
        for (SpriteRenderer* r : renderers) {
            if (r->gameObject()->layer != game::GameLayers::Ground || !r->sprite) continue;
            if (!r->sprite->texture->cpuReadable) ++drawnOnly;
        }
        EXPECT_GT(drawnOnly, 0);
        const float x = t.straight - 10.0f;
        const Vector2 centre{t.straight, t.left ? t.radius : -t.radius};
        const Vector2 mid = t.left ? Vector2{0.7071f, -0.7071f} : Vector2{0.7071f, 0.7071f};
        struct Point {
            const char* what;
            Vector2 at;
            bool road;
        };
        const Point points[] = {
            {"road", {x, 0.0f}, true},
            {"road by its left edge line", {x, 5.2f}, true},
            {"road by its right edge line", {x, -5.2f}, true},
            {"dirt left", {x, 7.5f}, false},
            {"dirt right", {x, -7.5f}, false},
            {"wall left", {x, 9.5f}, false},
            {"wall right", {x, -9.5f}, false},
            {"beyond the wall", {x, 12.0f}, false},
            {"outer kerb", centre + mid * (t.radius + 5.0f), true},
            {"inner kerb", centre + mid * (t.radius - 5.0f), true},
            {"dirt just past the outer kerb", centre + mid * (t.radius + 5.9f), false},
        };
        for (const Point& p : points)
            EXPECT_EQ(reader->IsRoadAt(p.at), p.road) << p.what << " at " << p.at.x << ", " << p.at.y;
    }
}
