// A flip drawn as a roll: the old side narrows away, the new one widens in, and the car's physics
// changed at the moment of the flip.
#include <gtest/gtest.h>

#include <memory>

#include "game/vehicle/CarFlipAnimation.h"
#include "game/vehicle/FrictionDetection.h"
#include "platform/app/Engine.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::shared_ptr<game::CarSide> Side(float roadMulti, float halfWidth) {
    auto side = std::make_shared<game::CarSide>();
    side->roadMulti = roadMulti;
    side->carSprite = std::make_shared<Sprite>();
    side->carSpriteOutline = std::make_shared<Sprite>();
    side->polygonCollider2D = {
        {{1.1f, halfWidth}, {-1.1f, halfWidth}, {-1.1f, -halfWidth}, {1.1f, -halfWidth}}};
    return side;
}

class CarFlipAnimationTest : public ::testing::Test {
protected:
    Engine engine;
    World& world = engine.GetWorld();
    std::shared_ptr<game::CarSide> wheelsDown = Side(1.0f, 0.55f), roofDown = Side(0.8f, 0.45f);
    game::FrictionDetection* detector = nullptr;
    game::CarFlipAnimation* roll = nullptr;
    SpriteRenderer *body = nullptr, *outline = nullptr;
    PolygonCollider2D* collider = nullptr;

    void SetUp() override {
        BuildScope scope(world);
        GameObject* car = world.CreateGameObject("car");
        collider = car->AddComponent<PolygonCollider2D>();
        outline = world.CreateGameObject("Outline", car->transform())->AddComponent<SpriteRenderer>();
        body = world.CreateGameObject("Body", car->transform())->AddComponent<SpriteRenderer>();
        detector = car->AddComponent<game::FrictionDetection>([&](game::FrictionDetection& f) {
            f.spriteRenderer = body;
            f.spriteRendererOutline = outline;
            f.thisPolygonCollider2D = collider;
            f.availableCarSides = {wheelsDown, roofDown};
            f.flipCarCooldown = 0.05f;
        });
        roll = car->AddComponent<game::CarFlipAnimation>([&](game::CarFlipAnimation& a) {
            a.frictionDetection = detector;
            a.body = body;
            a.outline = outline;
            a.duration = 0.3f;
            a.lift = 0.2f;
        });
    }

    void Play(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) engine.Frame(kFrame);
    }
};

TEST_F(CarFlipAnimationTest, TheRollShowsTheOldSideThenTheNewAndEndsOnTheNewSideAtItsOwnSize) {
    detector->DoReset(); // the race build puts the first side on
    engine.Frame(kFrame);
    detector->FlipCarSide();
    // The grip and the collider are the new side's at once.
    EXPECT_EQ(detector->curCarSide, roofDown);
    EXPECT_FLOAT_EQ(detector->curRoadMulti, 0.8f);
    EXPECT_FLOAT_EQ(collider->paths[0][0].y, 0.45f);
    // The pictures still show the side the car rolls off.
    EXPECT_TRUE(roll->isPlaying);
    EXPECT_EQ(body->sprite, wheelsDown->carSprite);
    EXPECT_EQ(outline->sprite, wheelsDown->carSpriteOutline);

    Play(0.1); // a third of the way: narrowing, lifted
    EXPECT_EQ(body->sprite, wheelsDown->carSprite);
    EXPECT_LT(body->transform()->LocalScale().y, 0.7f);
    EXPECT_GT(body->transform()->LocalScale().x, 1.1f);
    EXPECT_EQ(outline->transform()->LocalScale(), body->transform()->LocalScale());
    Play(0.1); // two thirds: the new side widening in
    EXPECT_EQ(body->sprite, roofDown->carSprite);
    EXPECT_EQ(outline->sprite, roofDown->carSpriteOutline);
    EXPECT_LT(body->transform()->LocalScale().y, 0.7f);
    Play(0.15);
    EXPECT_FALSE(roll->isPlaying);
    EXPECT_EQ(body->sprite, roofDown->carSprite);
    EXPECT_EQ(outline->sprite, roofDown->carSpriteOutline);
    EXPECT_EQ(body->transform()->LocalScale(), (Vector3{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(outline->transform()->LocalScale(), (Vector3{1.0f, 1.0f, 1.0f}));
}

TEST_F(CarFlipAnimationTest, AFlipDuringARollAndAResetEachEndOnTheSideInUse) {
    detector->DoReset();
    engine.Frame(kFrame);
    detector->FlipCarSide();
    Play(0.2);               // the new side showing
    detector->FlipCarSide(); // back onto the wheels: rolls from the roof-down picture now shown
    EXPECT_EQ(detector->curCarSide, wheelsDown);
    EXPECT_EQ(body->sprite, roofDown->carSprite);
    Play(0.35);
    EXPECT_EQ(body->sprite, wheelsDown->carSprite);
    EXPECT_EQ(body->transform()->LocalScale(), (Vector3{1.0f, 1.0f, 1.0f}));

    // A car switched off mid-roll (the race ends) is left whole, on the side in use.
    engine.Frame(kFrame);
    detector->FlipCarSide();
    roll->gameObject()->SetActive(false);
    EXPECT_FALSE(roll->isPlaying);
    EXPECT_EQ(body->sprite, roofDown->carSprite);
    EXPECT_EQ(body->transform()->LocalScale(), (Vector3{1.0f, 1.0f, 1.0f}));
    // A reset is not a flip: nothing rolls.
    roll->gameObject()->SetActive(true);
    detector->DoReset();
    EXPECT_FALSE(roll->isPlaying);
}

TEST(CarFlipAnimationScale, IsEdgeOnAtTheMiddleAndWholeAtBothEnds) {
    struct Case {
        float share, across, up;
    };
    for (Case c : {Case{0.0f, 1.0f, 1.0f}, Case{0.5f, 0.08f * 1.2f, 1.2f}, Case{1.0f, 1.0f, 1.0f}}) {
        const Vector3 s = game::CarFlipAnimation::ScaleAt(c.share, 0.2f);
        EXPECT_NEAR(s.x, c.up, 1e-5f) << c.share;
        EXPECT_NEAR(s.y, c.across, 1e-5f) << c.share;
    }
}

} // namespace
