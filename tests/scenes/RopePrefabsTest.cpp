#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/effects/ParticleEffect.h"
#include "game/flow/GameLayers.h"
#include "game/hook/Node.h"
#include "game/hook/NodePool.h"
#include "game/hook/RopePool.h"
#include "game/hook/RopeScript.h"
#include "game/hook/ThrowHook.h"
#include "platform/app/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/ChainCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Transform.h"
#include "scenes/PhysicsTuning.h"
#include "scenes/RopePrefabs.h"
#include "scenes/Tuning.h"

using namespace platform;
using scenes::RopePrefabs;
namespace fs = std::filesystem;

namespace {

const fs::path kSource = TR_TEST_SOURCE_DIR;

scenes::Tuning ShippedTuning() {
    scenes::Tuning tuning;
    EXPECT_TRUE(tuning.Load(kSource / "assets/config/tuning.json"));
    return tuning;
}

float Wrap(float degrees) {
    while (degrees > 180.0f) degrees -= 360.0f;
    while (degrees <= -180.0f) degrees += 360.0f;
    return degrees;
}

// Pushes the car along its own +x and holds its speed, as the car's engine does.
struct Motor : Component {
    float force = 30.0f;
    float topSpeed = 15.0f;
    void FixedUpdate() override {
        auto* body = GetComponent<Rigidbody2D>();
        body->AddRelativeForce({force, 0.0f});
        const Vector2 v = body->Velocity();
        if (v.Magnitude() > topSpeed) body->SetVelocity(v * (topSpeed / v.Magnitude()));
    }
};

TEST(RopeTuningTest, TheShippedValuesLetEveryAimTheSliderGivesArriveInOneFrameWithinTheNodeBound) {
    const scenes::Tuning tuning = ShippedTuning();
    const RopePrefabs::RopeSettings rope = RopePrefabs::LoadRopeSettings(tuning);
    const RopePrefabs::HookSettings hook = RopePrefabs::LoadHookSettings(tuning);
    // Read from the file, not the built-in defaults.
    EXPECT_EQ(tuning.Int("rope.maxNodeCount", -1), rope.maxNodeCount);
    EXPECT_EQ(tuning.Int("physics.subSteps", -1), scenes::PhysicsTuning::Load(tuning).subSteps);
    ASSERT_EQ(hook.throwPoints.size(), 2u);

    const float longest = RopePrefabs::LongestThrow(hook);
    // A head that flew for more than one frame would drag the first link out of shape: the chain
    // behind it is held at a fixed point of the world until it arrives.
    EXPECT_GE(rope.speed, longest);
    // The car may move on for a frame before the chain is laid up to it: 30 m/s for 1/60 s.
    const int longestRope = static_cast<int>(std::ceil((longest + 0.5f) / rope.distance));
    EXPECT_GE(rope.maxNodeCount, longestRope);
    EXPECT_LE(rope.maxNodeCount, 3 * longestRope); // a bound, not a licence
    // Two cars throwing their longest ropes at once find the pools warm.
    const size_t ropesOut = 2 * hook.throwPoints.size();
    EXPECT_GE(rope.ropePoolSize, static_cast<int>(ropesOut));
    EXPECT_GE(rope.nodePoolSize, static_cast<int>(ropesOut) * (longestRope - 1));
    EXPECT_GT(hook.minCrossHairDistance, 0.0f);
    EXPECT_LT(hook.minCrossHairDistance, hook.sliderRange);
}

TEST(RopeTuningTest, MissingOrBadValuesKeepTheirDefaults) {
    const RopePrefabs::RopeSettings defaults;
    const RopePrefabs::HookSettings hookDefaults;
    struct Case {
        const char* json;
        float distance;
        int subSteps;
        float speed;
        size_t throwPoints;
    };
    // A value out of its bounds is refused, not brought into range: it keeps the default.
    const int steps = scenes::PhysicsTuning::Settings{}.subSteps;
    const std::vector<Case> cases = {
        {"{}", defaults.distance, steps, defaults.speed, hookDefaults.throwPoints.size()},
        {R"({"rope": {"distance": -1, "speed": "fast"}, "physics": {"subSteps": 0}})", defaults.distance,
         steps, defaults.speed, 2},
        {R"({"rope": {"distance": 2, "speed": -3}, "physics": {"subSteps": 1000}, "hook": {"throwPoints": [[1, 0]]}})",
         2.0f, steps, defaults.speed, 1},
        {R"({"rope": {"distance": null}, "physics": {"subSteps": 4}, "hook": {"throwPoints": [[1], "x"]}})",
         defaults.distance, 4, defaults.speed, 2},
        {R"({"hook": {"throwPoints": []}})", defaults.distance, steps, defaults.speed, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        scenes::Tuning tuning;
        tuning.LoadFromString(c.json);
        const RopePrefabs::RopeSettings rope = RopePrefabs::LoadRopeSettings(tuning);
        EXPECT_FLOAT_EQ(rope.distance, c.distance);
        EXPECT_EQ(scenes::PhysicsTuning::Load(tuning).subSteps, c.subSteps);
        EXPECT_FLOAT_EQ(rope.speed, c.speed);
        EXPECT_EQ(RopePrefabs::LoadHookSettings(tuning).throwPoints.size(), c.throwPoints);
    }
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(HookArtTest, TheToolRedrawsTheCommittedSpritesAndTheGameLoadsThem) {
    const fs::path tool = fs::path(TR_TEST_TOOL_DIR) / "hookgen" / "hookgen";
    const fs::path out = fs::temp_directory_path() / ("tr-hookgen-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string command =
        "\"" + tool.string() + "\" \"" + out.string() + "\" \"" + (out / "hud").string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* name : {"hook.png", "crosshair_ready.png", "crosshair_cooling.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadBytes(out / name), ReadBytes(kSource / "assets/sprites/hook" / name));
    }
    // The in-race controls and the road indicator's pictures come from the same tool.
    for (const char* name :
         {"slider_track.png", "slider_handle.png", "flip_button.png", "road_icon.png", "dirt_icon.png"}) {
        SCOPED_TRACE(name);
        const std::string drawn = ReadBytes(out / "hud" / name);
        EXPECT_FALSE(drawn.empty());
        EXPECT_EQ(drawn, ReadBytes(kSource / "assets/sprites/hud" / name));
    }
    fs::remove_all(out);

    const RopePrefabs::HookSprites sprites = RopePrefabs::LoadSprites(kSource / "assets");
    ASSERT_TRUE(sprites.hook && sprites.crossHairReloaded && sprites.crossHairNotReloaded);
    // The hook is 32 px at 56 px a metre (a little over half a metre, to be seen at the end of a
    // rope) and hangs from its eye, where the rope starts.
    EXPECT_FLOAT_EQ(sprites.hook->Size().x, 32.0f / 56.0f);
    const platform::Color eye = sprites.hook->texture->GetPixel(16, 26 + 3);
    EXPECT_GT(eye.a, 0.9f);                                     // the eye's ring, just above the pivot
    EXPECT_LT(sprites.hook->texture->GetPixel(16, 26).a, 0.1f); // its hole
    // The markers are a metre and a half across, white where the player's colour tints them, clear
    // at the corners, and the cooling one is fainter.
    for (const auto& marker : {sprites.crossHairReloaded, sprites.crossHairNotReloaded}) {
        EXPECT_FLOAT_EQ(marker->Size().x, 1.5f);
        EXPECT_EQ(marker->texture->GetPixel(1, 1).a, 0.0f);
    }
    const platform::Color ready = sprites.crossHairReloaded->texture->GetPixel(48 + 30, 48);
    const platform::Color cooling = sprites.crossHairNotReloaded->texture->GetPixel(48 + 30, 48 - 9);
    EXPECT_GT(ready.a, 0.95f);
    EXPECT_GT(ready.r, 0.95f);
    EXPECT_GT(cooling.a, 0.5f);
    EXPECT_LT(cooling.a, ready.a);

    // A missing folder leaves every piece without a sprite, reported, and nothing else happens.
    const RopePrefabs::HookSprites none = RopePrefabs::LoadSprites(kSource / "no such folder");
    EXPECT_FALSE(none.hook || none.crossHairReloaded || none.crossHairNotReloaded);
}

class RopeSwingTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        const scenes::Tuning tuning = ShippedTuning();
        rope = RopePrefabs::LoadRopeSettings(tuning);
        hookSettings = RopePrefabs::LoadHookSettings(tuning);
        solver = scenes::PhysicsTuning::Load(tuning);
        scenes::PhysicsTuning::Apply(*physics, solver);
        physics->IgnoreLayerCollision(game::GameLayers::Cars, game::GameLayers::Walls, false);
        pool = RopePrefabs::CreatePools(world, rope, nullptr);
    }

    // A 1 kg, 2.2 x 1.1 m car facing +x, driven at the given speed.
    void MakeCar(Vector2 at, float speed) {
        GameObject* car = world.CreateGameObject("car");
        car->layer = game::GameLayers::Cars;
        car->transform()->SetPosition(at);
        // The shipped car's body: its drags decide how it leaves a swing.
        const scenes::Tuning tuning = ShippedTuning();
        body = car->AddComponent<Rigidbody2D>([&](Rigidbody2D& b) {
            b.mass = tuning.Float("car.body.mass", 1.0f);
            b.linearDrag = tuning.Float("car.body.linearDrag", 0.2f);
            b.angularDrag = tuning.Float("car.body.angularDrag", 15.0f);
        });
        car->AddComponent<BoxCollider2D>([](BoxCollider2D& c) { c.size = {2.2f, 1.1f}; });
        car->AddComponent<Motor>([&](Motor& m) { m.topSpeed = speed; });
        body->SetVelocity({speed, 0.0f});
        hook = RopePrefabs::AddThrowHook(car, pool.Get(), hookSettings, {});
        hook->SetCooldownPercent(hookSettings.sliderRange);
        Frames(1); // pools fill, the hook gets ready
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }

    void Throw(float aim) {
        ASSERT_TRUE(hook->isReloaded);
        hook->DoMoveCrossHair(aim);
        hook->DoThrowHook();
        ASSERT_TRUE(hook->hasRopes);
        Frames(1); // laid and tied
        for (const auto& r : hook->ropes) {
            ASSERT_TRUE(r->hasArrived);
            ASSERT_EQ(r->nodes.back()->thisHingeJoint2D->ConnectedBody(), body.Get());
        }
    }

    // The corners of the car's box in the world.
    std::vector<Vector2> Corners() const {
        const Transform* t = body->transform();
        std::vector<Vector2> corners;
        for (Vector2 c :
             {Vector2(1.1f, 0.55f), Vector2(1.1f, -0.55f), Vector2(-1.1f, 0.55f), Vector2(-1.1f, -0.55f)})
            corners.push_back(t->TransformPoint(c).XY());
        return corners;
    }

    Engine engine;
    World& world = engine.GetWorld();
    PhysicsWorld2D* physics = engine.AddSystem(std::make_unique<PhysicsWorld2D>());
    RopePrefabs::RopeSettings rope;
    scenes::PhysicsTuning::Settings solver;
    RopePrefabs::HookSettings hookSettings;
    Ref<game::RopePool> pool;
    Ref<Rigidbody2D> body;
    Ref<game::ThrowHook> hook;
};

TEST_F(RopeSwingTest, WhereTheHookGripsABurstOfGritPlaysAndTheNextThrowReusesIt) {
    MakeCar({0.0f, 0.0f}, 10.0f);
    Throw(4.0f);
    game::RopeScript* first = hook->ropes[0].Get();
    ASSERT_NE(first, nullptr);
    auto* grip = dynamic_cast<game::ParticleEffect*>(first->gripEffect.Get());
    ASSERT_NE(grip, nullptr);
    EXPECT_TRUE(grip->IsEnabled());
    EXPECT_EQ(grip->transform()->Parent(), first->transform()); // part of the pooled rope
    const Vector3 at = first->transform()->Position();
    EXPECT_NEAR(grip->transform()->Position().x, at.x, 1e-4f);
    EXPECT_NEAR(grip->transform()->Position().y, at.y, 1e-4f);
    Frames(2);
    const platform::ParticleSystem* grit = grip->thisParticleSystem.Get();
    ASSERT_NE(grit, nullptr);
    EXPECT_GT(grit->ParticleCount(), 0);
    for (const platform::ParticleSystem::Particle& p : grit->Particles())
        EXPECT_LT(Vector2::Distance(p.position.XY(), at.XY()), 1.0f); // round the hook, not the car
    Frames(static_cast<int>(rope.gripLifeTime / kFrame) + 8);
    EXPECT_FALSE(grip->IsEnabled()); // a short burst

    // Let go and throw again: the ropes come back from the pool with their own bursts; nothing new is made.
    hook->DoThrowHook(); // the release waits for the reload, then the hook reloads again
    Frames(2 * static_cast<int>(hookSettings.cooldown / kFrame) + 6);
    ASSERT_FALSE(hook->hasRopes);
    const size_t objects = world.LiveObjectCount();
    Throw(-4.0f);
    EXPECT_EQ(world.LiveObjectCount(), objects);
    bool played = false;
    for (const auto& r : hook->ropes) played = played || (r->gripEffect && r->gripEffect->IsEnabled());
    EXPECT_TRUE(played);
}

TEST_F(RopeSwingTest, ACarTiedAsItDrivesPastSwingsRoundTheHookAtTheRopesLengthAndDrivesOnStraightWhenLetGo) {
    // Every speed the shipped car drives at: from its engine's limit on the least gripping ground
    // to the limit on the grippiest, a quarter over that for a car flung faster by a swing, and a
    // crawl (a car backing off a wall), against the shortest valid aim, a middle one and the longest
    // the slider gives. The rope holds its length in every case; the car's centre holds its distance
    // too whenever it drives (at a crawl the rope is nearly slack and the car yaws a little between
    // its two ropes: measured 18% on the shortest rope, while the ropes themselves stretched 0.1%).
    const scenes::Tuning tuning = ShippedTuning();
    float grip = 0.0f, leastGrip = 1e9f;
    const nlohmann::json* sides = tuning.Node("car.sides");
    ASSERT_TRUE(sides && sides->is_array());
    for (const nlohmann::json& side : *sides) {
        grip = std::max({grip, side.value("roadMulti", 0.0f), side.value("dirtMulti", 0.0f)});
        leastGrip = std::min({leastGrip, side.value("roadMulti", 1e9f), side.value("dirtMulti", 1e9f)});
    }
    const float speedLimit = tuning.Float("car.engine.moveSpeedMax", 0.0f);
    const float topSpeed = speedLimit * grip, slowestDrive = speedLimit * leastGrip;
    ASSERT_GT(slowestDrive, 3.0f);
    struct Case {
        float speed;
        float aim;
    };
    std::vector<Case> cases;
    for (float speed : {3.0f, slowestDrive, topSpeed, 1.25f * topSpeed})
        for (float aim : {hookSettings.minCrossHairDistance + 0.1f, 0.5f * hookSettings.sliderRange,
                          hookSettings.sliderRange})
            cases.push_back({speed, aim});
    float lane = 0.0f;
    for (const Case c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + ", aim " + std::to_string(c.aim));
        const float speed = c.speed;
        MakeCar({-10.0f, lane}, speed);
        lane += 100.0f;
        Frames(30); // driving along
        Throw(c.aim);
        const Vector2 hookAt = hook->ropes[0]->destiny;
        const float length = Vector2::Distance(body->Position(), hookAt);
        std::vector<float> ropeLength;
        for (const auto& r : hook->ropes)
            ropeLength.push_back(Vector2::Distance(r->firstNode->Position().XY(), hookAt));

        float turned = 0.0f;
        float heading = body->Rotation();
        float worstDistance = 0.0f; // of the car from the hook, against the length when tied
        float worstStretch = 0.0f;  // of a throw point from the hook, against its rope's length
        // Long enough to swing 120 degrees round the hook.
        // Long enough to swing 120 degrees round the hook, and for the hook to be ready again.
        const int swingFrames =
            static_cast<int>(std::ceil(std::max(2.1f * c.aim / speed, hookSettings.cooldown) / kFrame)) + 2;
        for (int frame = 0; frame < swingFrames; ++frame) {
            Frames(1);
            worstDistance = std::max(worstDistance,
                                     std::fabs(Vector2::Distance(body->Position(), hookAt) / length - 1.0f));
            for (size_t i = 0; i < ropeLength.size(); ++i) {
                const float now = Vector2::Distance(hook->ropes[i]->firstNode->Position().XY(), hookAt);
                worstStretch = std::max(worstStretch, now / ropeLength[i] - 1.0f);
            }
            turned += Wrap(body->Rotation() - heading);
            heading = body->Rotation();
        }
        if (speed >= slowestDrive) EXPECT_LT(worstDistance, 0.05f);
        EXPECT_LT(worstStretch, 0.05f);
        EXPECT_GT(turned, 90.0f); // the hook is on the left: counter-clockwise

        // Let go; once the turn it was given has died away, it keeps its heading and its path
        // straightens along it.
        ASSERT_TRUE(hook->isReloaded);
        hook->DoThrowHook();
        ASSERT_FALSE(hook->hasRopes);
        const float released = body->Rotation();
        Frames(30);
        const float settled = body->Rotation();
        // It leaves pointing where it was going: the turn it still had dies away within a few
        // degrees, so the car drives on down the road it was swung onto (measured 2-6 degrees on
        // ropes of 4.5 m and more, 12-14 on the shortest rope at top speed, a 500 degree/s spin).
        EXPECT_LT(std::fabs(Wrap(settled - released)), c.aim < 2.0f ? 15.0f : 6.0f);
        const Vector2 from = body->Position();
        Frames(60);
        EXPECT_NEAR(Wrap(body->Rotation() - settled), 0.0f, 1.0f);
        const Vector2 travel = body->Position() - from;
        const float travelAngle = std::atan2(travel.y, travel.x) * Quaternion::kRadToDeg;
        EXPECT_NEAR(Wrap(travelAngle - body->Rotation()), 0.0f, 5.0f);
        EXPECT_NEAR(travel.Magnitude(), speed, 0.1f * speed); // one second at speed
        world.DestroyImmediate(body->gameObject());
    }
}

TEST_F(RopeSwingTest, TheRopeNeverPullsTheCarThroughAWall) {
    // A long wall just left of the car, the hook thrown beyond it: the swing drives the car into
    // the wall and the rope keeps pulling it there.
    GameObject* wall = world.CreateGameObject("wall");
    wall->layer = game::GameLayers::Walls;
    wall->AddComponent<ChainCollider2D>([](ChainCollider2D& c) {
        c.points = {{-40.0f, 1.8f}, {60.0f, 1.8f}};
    });
    MakeCar({-10.0f, 0.0f}, 20.0f);
    Frames(20);
    Throw(5.0f);
    const Vector2 hookAt = hook->ropes[0]->destiny;
    ASSERT_GT(hookAt.y, 1.8f);
    float deepest = -10.0f; // the highest any corner of the car got
    for (int frame = 0; frame < 180; ++frame) {
        Frames(1);
        for (const Vector2 corner : Corners()) deepest = std::max(deepest, corner.y);
        for (const auto& r : hook->ropes)
            for (const auto& node : r->nodes) ASSERT_TRUE(std::isfinite(node->ThisTransform()->Position().x));
    }
    EXPECT_GT(deepest, 1.7f);         // it did reach the wall
    EXPECT_LT(deepest, 1.8f + 0.02f); // and never got through it (Box2D's contact slop aside)
}

TEST_F(RopeSwingTest, TheRecipesMakeNodesThatTouchNothingAndHeadsThatThePhysicsDoesNotMove) {
    MakeCar({0.0f, 0.0f}, 0.0f);
    game::NodePool* nodes = pool->nodePool.Get();
    ASSERT_NE(nodes, nullptr);
    EXPECT_EQ(nodes->createdCount, rope.nodePoolSize);
    EXPECT_EQ(pool->createdCount, rope.ropePoolSize);
    const game::Node* node = nodes->createdEffects[0].Get();
    EXPECT_FALSE(node->gameObject()->ActiveSelf());
    EXPECT_EQ(node->gameObject()->layer, game::GameLayers::Rope);
    EXPECT_EQ(node->gameObject()->GetComponent<Collider2D>(), nullptr);
    EXPECT_EQ(node->NodePool(), nodes);
    EXPECT_FLOAT_EQ(node->thisRigidbody2D->mass, rope.nodeMass);
    EXPECT_EQ(node->gameObject()->SceneIndex(), GameObject::kPersistentScene);

    const game::RopeScript* head = pool->createdEffects[0].Get();
    EXPECT_EQ(head->RopePool(), pool.Get());
    EXPECT_EQ(head->NodePool(), nodes);
    EXPECT_EQ(head->thisRigidbody2D->bodyType, Rigidbody2D::BodyType::Kinematic);
    EXPECT_FALSE(head->thisRigidbody2D->smoothKinematicMoves);
    EXPECT_TRUE(head->gameObject()->GetComponent<CircleCollider2D>()->isTrigger);
    EXPECT_FALSE(head->ThisSpriteRenderer()->IsEnabled());
    for (int layer = 0; layer < 32; ++layer)
        EXPECT_FALSE(physics->LayersCollide(game::GameLayers::Rope, layer)) << layer;
    EXPECT_EQ(physics->subSteps, solver.subSteps);
    EXPECT_EQ(physics->velocityIterations, solver.velocityIterations);
    EXPECT_EQ(physics->positionIterations, solver.positionIterations);

    // The longest aim the slider gives is laid in the frame it is thrown and fits the bound.
    Throw(hookSettings.sliderRange);
    for (const auto& r : hook->ropes) EXPECT_LE(static_cast<int>(r->nodes.size()) - 1, rope.maxNodeCount);
    EXPECT_EQ(nodes->createdCount, rope.nodePoolSize); // taken from the warm pool
}

} // namespace
