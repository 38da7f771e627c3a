#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/flow/GameLayers.h"
#include "game/vehicle/CarEngine.h"
#include "game/vehicle/FrictionDetection.h"
#include "game/vehicle/VehicleTestKit.h"
#include "platform/app/Engine.h"
#include "platform/physics/GroundBox.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

using namespace platform;
using game::CarSide;
using game::FrictionDetection;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Road has more blue than green (0.6 against 0.3) and dirt more green than blue (0.55 against
// 0.3). The last two colours test the edges of that comparison: equal values count as dirt, and a
// lead of 0.1 is enough for road.
const Color kRoad{0.35f, 0.3f, 0.6f, 1.0f};
const Color kDirt{0.7f, 0.55f, 0.3f, 1.0f};
const Color kLevel{0.3f, 0.45f, 0.45f, 1.0f}; // green equal to blue
const Color kFaintBlue{0.0f, 0.0f, 0.1f, 1.0f};

// Every call makes a new sprite, so comparing pointers is enough to tell which side's picture is
// shown.
std::shared_ptr<Sprite> Picture(const char* name) {
    auto sprite = std::make_shared<Sprite>(std::make_shared<Texture>(4, 2, Color::White()), 20.0f);
    sprite->name = name;
    return sprite;
}

std::shared_ptr<const CarSide> Side(float road, float dirt, float mass, const char* name, float halfLength) {
    auto side = std::make_shared<CarSide>();
    side->roadMulti = road;
    side->dirtMulti = dirt;
    side->massMulti = mass;
    side->carSprite = Picture(name);
    side->carSpriteOutline = Picture((std::string(name) + " outline").c_str());
    // The boxes differ only in length, which lets a point near the end of the car tell one side's
    // collider from another's.
    side->polygonCollider2D = {
        {{halfLength, 0.5f}, {-halfLength, 0.5f}, {-halfLength, -0.5f}, {halfLength, -0.5f}}};
    return side;
}

// Ground artwork of 8 x 4 pixels at 1 pixel per metre, its columns from left to right:
// road, road, dirt, dirt, green equal to blue, (0, 0, 0.1), road, road.
std::shared_ptr<Texture> GroundTexture() {
    // A whole sprite centred on its object covers x from -4 to 4, so local x = -3.5 reads column
    // 0, -1.5 column 2, 0.5 column 4 and 1.5 column 5.
    auto texture = std::make_shared<Texture>(8, 4, kRoad);
    for (int y = 0; y < 4; ++y) {
        texture->SetPixel(2, y, kDirt);
        texture->SetPixel(3, y, kDirt);
        texture->SetPixel(4, y, kLevel);
        texture->SetPixel(5, y, kFaintBlue);
    }
    return texture;
}

class FrictionDetectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.AddSystem(std::make_unique<PhysicsWorld2D>());
        auto texture = GroundTexture();
        auto whole = std::make_shared<Sprite>(texture, 1.0f);
        MakeGround({0, 0}, whole);
        MakeGround({20, 0}, nullptr, false); // a ground box whose object draws nothing
        // The left half of the texture only: its right half is outside the sprite's rectangle.
        auto half = std::make_shared<Sprite>(texture, Sprite::Rect{0, 0, 4, 4}, Vector2{0.5f, 0.5f}, 1.0f);
        // The expected results fit columns counted from the middle of the whole texture, not of
        // the rectangle: x = 36.5 is local -3.5, column 0, inside the rectangle. x = 41.5 is local
        // 1.5, column 5, which reads as road on the first ground but here lies past the 4 columns
        // of the rectangle.
        MakeGround({40, 0}, half);
        auto tight = std::make_shared<Sprite>(texture, 1.0f);
        // The same artwork as the first ground, so x = 56.5 would be road in column 0. Only the
        // tight packing makes it count as off the road.
        tight->packed = true;
        tight->packingMode = Sprite::PackingMode::Tight;
        MakeGround({60, 0}, tight);
        // Nothing at all around x = 12: a gap between the ground sprites.

        car = world.CreateGameObject("car");
        body = car->AddComponent<Rigidbody2D>([](Rigidbody2D& b) {
            // Mass and drag are the base values for the sides' factors: side 0 on road gives
            // friction 2 x 1 = 2, and side 1 weighs 2 x 1.5 = 3.
            b.mass = 2.0f;
            b.linearDrag = 2.0f;
        });
        collider = car->AddComponent<PolygonCollider2D>();
        paint = world.CreateGameObject("paint", car->transform())->AddComponent<SpriteRenderer>();
        outline = world.CreateGameObject("outline", car->transform())->AddComponent<SpriteRenderer>();
        sides = {Side(1.0f, 0.5f, 1.0f, "side 0", 1.0f), Side(0.75f, 0.6f, 1.5f, "side 1", 1.2f),
                 Side(0.5f, 0.5f, 2.0f, "side 2", 0.8f)};
        // Added after the body, renderers and collider, because its set-up function reads their
        // references.
        detector = car->AddComponent<FrictionDetection>([&](FrictionDetection& f) {
            f.thisTransform = car->transform();
            f.thisRigidbody2D = body.Get();
            f.spriteRenderer = paint.Get();
            f.spriteRendererOutline = outline.Get();
            f.thisPolygonCollider2D = collider.Get();
            // Has to be the layer that MakeGround gives its objects, or no ground would be found.
            f.layerMask = 1u << game::GameLayers::Ground;
            f.rayDistance = 1.0f;
            f.availableCarSides = sides;
            f.flipCarCooldown = 0.5f;
        });
        hud = car->AddComponent<vehicle_test::StandInHUD>();
        frictions = car->AddComponent<FrictionLog>();
        sideChanges = car->AddComponent<vehicle_test::Counter>();
        // The logs join after the detector exists, so anything raised while it was being created
        // is not in them.
        detector->changedFriction.Add(frictions.Get(), &FrictionLog::Note);
        detector->changedCarSide.Add(sideChanges.Get(), &vehicle_test::Counter::Count);
        detector->SetIsRaceGoingOn(true);
    }

    struct FrictionLog : Component {
        std::vector<float> values;
        void Note(float f) { values.push_back(f); }
    };

    // The box is as large as the whole 8 x 4 picture at 1 pixel per metre. Without a renderer the
    // box can still be hit but has no pixel to read.
    void MakeGround(Vector2 at, std::shared_ptr<Sprite> sprite, bool withRenderer = true) {
        GameObject* go = world.CreateGameObject("ground");
        go->layer = game::GameLayers::Ground;
        go->transform()->SetPosition(Vector3(at));
        if (withRenderer) go->AddComponent<SpriteRenderer>([&](SpriteRenderer& r) { r.sprite = sprite; });
        go->AddComponent<GroundBox>([](GroundBox& b) { b.size = {8, 4}; });
    }

    // Calls Update() itself instead of running an engine frame, so neither game time nor physics
    // advances and the car stays exactly at p for every repeat.
    void DetectAt(Vector2 p, int frames = 1) {
        car->transform()->SetPosition(Vector3(p));
        for (int i = 0; i < frames; ++i) detector->Update();
    }

    // Has to be declared before world, whose initialiser takes its reference from the engine.
    Engine engine;
    World& world = engine.GetWorld();
    Ref<GameObject> car;
    Ref<Rigidbody2D> body;
    Ref<PolygonCollider2D> collider;
    Ref<SpriteRenderer> paint, outline;
    std::vector<std::shared_ptr<const CarSide>> sides;
    Ref<FrictionDetection> detector;
    Ref<vehicle_test::StandInHUD> hud;
    Ref<FrictionLog> frictions;
    Ref<vehicle_test::Counter> sideChanges;
};

TEST_F(FrictionDetectionTest, ThePixelUnderTheCarDecidesTheRoad) {
    detector->SetupOnRoadPlayerHUD(hud.Get());
    struct Case {
        const char* name;
        Vector2 position;
        bool road;
    };
    const std::vector<Case> cases{
        {"road pixel", {-3.5f, 0.5f}, true},
        {"dirt pixel", {-1.5f, -1.2f}, false},
        {"green equal to blue", {0.5f, 0.0f}, false},
        {"(0, 0, 0.1, 1) is road", {1.5f, 1.0f}, true},
        {"a gap between ground sprites", {12.0f, 0.0f}, false},
        {"a ground box without a sprite renderer", {20.0f, 0.0f}, false},
        {"inside the sprite's rectangle", {36.5f, 0.0f}, true},
        {"outside the sprite's rectangle", {41.5f, 0.0f}, false},
        {"a tightly packed sprite", {56.5f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start from the opposite state, so each case has to publish its own.
        detector->isOnRoad = !c.road;
        hud->roadStates.clear();
        DetectAt(c.position);
        EXPECT_EQ(detector->isOnRoad, c.road);
        // Compares the whole list, so a second announcement of the same state would fail as well
        // as a missing one.
        EXPECT_EQ(hud->roadStates, std::vector<bool>{c.road});
        EXPECT_FLOAT_EQ(detector->friction, c.road ? 2.0f : 1.0f); // body drag 2 x the side's factor
    }
    // Over a gap there is no pixel, and the colour must be cleared instead of keeping the last one
    // read.
    DetectAt({12.0f, 0.0f});
    EXPECT_EQ(detector->color, Color::Clear());
}

TEST_F(FrictionDetectionTest, UnchangingGroundPublishesEachValueAtMostOnce) {
    detector->SetupOnRoadPlayerHUD(hud.Get());
    DetectAt({-3.5f, 0.0f}, 10);
    EXPECT_EQ(hud->roadStates, std::vector<bool>{true});
    EXPECT_EQ(frictions->values, std::vector<float>{2.0f});

    // A second car that starts on dirt never reports a road change at all.
    detector->isOnRoad = false;
    // Differs from the dirt friction 2 x 0.5 = 1, so the first of the ten updates announces it and
    // the other nine find it unchanged. isOnRoad already matches the ground, so no road state is
    // due.
    detector->lastFriction = 0.0f;
    hud->roadStates.clear();
    frictions->values.clear();
    DetectAt({-1.5f, 0.0f}, 10);
    EXPECT_TRUE(hud->roadStates.empty());
    EXPECT_EQ(frictions->values, std::vector<float>{1.0f});
}

TEST_F(FrictionDetectionTest, DetectionRunsOnlyDuringTheRaceWhileTheCarIsAlive) {
    detector->SetupOnRoadPlayerHUD(hud.Get());
    car->transform()->SetPosition({-3.5f, 0.0f, 0.0f});
    // The car stands on road in all three frames. The first runs with the race stopped and the
    // second with the car exploded, and one check after both shows that neither detected anything.
    detector->SetIsRaceGoingOn(false);
    engine.Frame(kFrame);
    detector->SetIsRaceGoingOn(true);
    detector->HasExploded();
    engine.Frame(kFrame);
    EXPECT_TRUE(hud->roadStates.empty());
    detector->HasRespawned();
    engine.Frame(kFrame);
    EXPECT_EQ(hud->roadStates, std::vector<bool>{true});
}

TEST_F(FrictionDetectionTest, AFlipPutsTheNextSideOnAtOnceAndItsFrictionAtTheNextDetection) {
    detector->SetupOnRoadPlayerHUD(hud.Get());
    const float startMass = detector->startMass;
    ASSERT_FLOAT_EQ(startMass, 2.0f);
    DetectAt({-3.5f, 0.0f});
    ASSERT_EQ(frictions->values, std::vector<float>{2.0f});
    // Putting the first side on may already have been counted, so only the difference from here is
    // compared.
    const int sideChangesBefore = sideChanges->count;

    // Must be later than 0, because a flip at game time 0 is refused.
    engine.GetTime().gameTime = 1.0;
    detector->FlipCarSide();
    EXPECT_EQ(sideChanges->count, sideChangesBefore + 1);
    EXPECT_EQ(frictions->values, std::vector<float>{2.0f}); // not yet
    EXPECT_EQ(detector->curCarSide, sides[1]);
    EXPECT_EQ(paint->sprite, sides[1]->carSprite);
    EXPECT_EQ(outline->sprite, sides[1]->carSpriteOutline);
    EXPECT_FLOAT_EQ(body->Mass(), startMass * 1.5f);
    EXPECT_EQ(collider->paths, sides[1]->polygonCollider2D);
    // The point at 1.1 is past side 0's half-length of 1.0 but within side 1's 1.2, so it is hit
    // only if the new shape is in use.
    EXPECT_TRUE(collider->OverlapPoint({1.1f, 0.0f})); // the longer side's fixtures are built
    DetectAt({-3.5f, 0.0f});
    // Same road pixel, new side: drag 2 x 0.75 = 1.5.
    EXPECT_EQ(frictions->values, (std::vector<float>{2.0f, 1.5f}));
}

TEST_F(FrictionDetectionTest, FlipsRespectTheCoolDownAndARequestExactlyAtItsEndIsRefused) {
    detector->SetupOnRoadPlayerHUD(hud.Get());
    struct Request {
        double time;
        int sideAfter;
    };
    // A refused request must not restart the cool-down. If the one at 1.2 did, the next flip would
    // have to wait until after 1.7 and the one at 1.51 would fail.
    const std::vector<Request> requests{
        {0.0, 0},  // game time 0 is not later than the first nextFlipTime, 0
        {1.0, 1},  // flips; the next one is allowed after 1.5
        {1.2, 1},  // within the cool-down
        {1.5, 1},  // exactly at nextFlipTime
        {1.51, 2}, //
    };
    for (const Request& r : requests) {
        SCOPED_TRACE(r.time);
        engine.GetTime().gameTime = r.time;
        detector->FlipCarSide();
        EXPECT_EQ(detector->curCarSideIndex, r.sideAfter);
    }
}

TEST_F(FrictionDetectionTest, WithThreeSidesTheFlipButtonShowsTwoZeroOneTwo) {
    detector->SetupOnRoadPlayerHUD(hud.Get());
    for (int i = 1; i <= 3; ++i) {
        // One second between flips is longer than the 0.5 s cool-down, so all three are accepted.
        engine.GetTime().gameTime = i;
        detector->FlipCarSide();
    }
    EXPECT_EQ(detector->curCarSideIndex, 0);
    // The button shows the side before the current one, wrapping round: index 0 shows 2 when the
    // HUD is linked, then index 1 shows 0, 2 shows 1, and 0 shows 2 again.
    EXPECT_EQ(hud->flipSprites,
              (std::vector<std::shared_ptr<Sprite>>{sides[2]->carSprite, sides[0]->carSprite,
                                                    sides[1]->carSprite, sides[2]->carSprite}));
}

TEST_F(FrictionDetectionTest, ADeadCarStillFlipsAndResetPutsItsSideOnAgain) {
    detector->SetupOnRoadPlayerHUD(hud.Get());
    detector->HasExploded();
    engine.GetTime().gameTime = 1.0;
    detector->FlipCarSide();
    EXPECT_EQ(detector->curCarSideIndex, 1);

    // Cleared by hand so that the check below passes only if the reset writes the picture again.
    // The index stays at 1: a reset keeps the side in use and does not go back to the first.
    paint->sprite = nullptr;
    const int before = sideChanges->count;
    detector->DoReset();
    EXPECT_FALSE(detector->hasExploded);
    EXPECT_EQ(detector->curCarSideIndex, 1);
    EXPECT_EQ(paint->sprite, sides[1]->carSprite);
    EXPECT_EQ(sideChanges->count, before + 1);
}

TEST_F(FrictionDetectionTest, TheWiringOperationsAddAndRemoveTheirHandlers) {
    auto* thrower = car->AddComponent<vehicle_test::StandInThrower>();
    auto* carEngine = car->AddComponent<game::CarEngine>([](game::CarEngine& e) {
        e.acceleration = 100.0f;
        e.moveSpeedMax = 10.0f;
    });
    detector->SetupOnChangedCarSide(thrower);
    detector->SetupOnRoadPlayerHUD(hud.Get());
    detector->SetupOnChangedFriction(carEngine);
    EXPECT_EQ(thrower->ropesDestroyed, 1); // the set-up put the side on the car
    EXPECT_EQ(hud->flipSprites, std::vector<std::shared_ptr<Sprite>>{sides[2]->carSprite});
    DetectAt({-1.5f, 0.0f});
    EXPECT_FLOAT_EQ(carEngine->curMoveSpeedMax, 10.0f); // drag 2 x dirt 0.5
    DetectAt({-3.5f, 0.0f});
    // Road friction 2 x 1 = 2 scales the acceleration of 100 to 200.
    EXPECT_FLOAT_EQ(carEngine->curAcceleration, 200.0f);

    detector->UnlinkOnChangedCarSide(thrower);
    detector->UnlinkOnRoadPlayerHUD(hud.Get());
    detector->UnlinkOnChangedFriction(carEngine);
    EXPECT_EQ(detector->changedOnRoad.HandlerCount(), 0u);
    EXPECT_EQ(detector->changedCarSideSprite.HandlerCount(), 0u);
    EXPECT_EQ(detector->changedFriction.HandlerCount(), 1u); // only the test's own log
    // With the handlers gone, a flip and a move to dirt must leave all three listeners as they
    // were. A link left behind would add a destroyed rope, a false road state, or an acceleration
    // of 100 x 2 x 0.6 = 120.
    engine.GetTime().gameTime = 1.0;
    detector->FlipCarSide();
    DetectAt({-1.5f, 0.0f});
    EXPECT_EQ(thrower->ropesDestroyed, 1);
    EXPECT_EQ(hud->roadStates, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(carEngine->curAcceleration, 200.0f);
}

} // namespace
