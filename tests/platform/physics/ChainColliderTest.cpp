#include <gtest/gtest.h>

#include <string>

#include "PhysicsTestScene.h"
#include "platform/core/Log.h"
#include "platform/physics/ChainCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"

using namespace platform;
using namespace platform::test;

namespace {

class ChainColliderTest : public PhysicsTestScene {
protected:
    ChainCollider2D* Wall(std::vector<Vector2> points, bool loop, bool twoSided = true) {
        return Object("wall")->AddComponent<ChainCollider2D>([&](ChainCollider2D& c) {
            c.points = points;
            c.loop = loop;
            c.twoSided = twoSided;
        });
    }

    Rigidbody2D* Car(Vector2 at, Vector2 velocity) {
        GameObject* car = Object("car", at);
        Rigidbody2D* rb = car->AddComponent<Rigidbody2D>([](Rigidbody2D& b) {
            b.mass = 1000.0f;
            b.continuousCollision = true;
        });
        car->AddComponent<PolygonCollider2D>([](PolygonCollider2D& p) {
            p.SetPoints({{-0.4f, -0.2f}, {0.4f, -0.2f}, {0.4f, 0.2f}, {-0.4f, 0.2f}});
        });
        rb->SetVelocity(velocity);
        return rb;
    }
};

TEST_F(ChainColliderTest, AClosedWallStopsACarAtFortyMetresPerSecondFromBothSides) {
    // The track's outer wall is a loop around the car, the inner wall a loop the car drives round:
    // one winding for both, so the chain must block from either side.
    Wall({{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}, true);
    Rigidbody2D* inside = Car({0, 0}, {40, 0});
    Rigidbody2D* outside = Car({0, 20}, {0, -40}); // towards the top edge from beyond it
    for (int i = 0; i < 120; ++i) {
        Frames();
        ASSERT_LT(inside->Position().x, 10.0f) << "step " << i;
        ASSERT_GT(outside->Position().y, 10.0f) << "step " << i;
    }
}

TEST_F(ChainColliderTest, AFastCarDoesNotTunnelThroughAMovingBody) {
    // Continuous collision against dynamic bodies too: a thin plank floating in the way.
    GameObject* plank = Object("plank", {5, 0});
    plank->AddComponent<Rigidbody2D>([](Rigidbody2D& b) { b.mass = 500.0f; });
    AddBox(plank, {0.05f, 4});
    Rigidbody2D* car = Car({0, 0}, {40, 0});
    Frames(20);
    EXPECT_LT(car->Position().x, plank->transform()->Position().x);
}

TEST_F(ChainColliderTest, AOneSidedChainBlocksOnlyOnItsRightHandSide) {
    // Left to right along y = 0: the right-hand side is below.
    Wall({{-5, 0}, {5, 0}}, false, false);
    Rigidbody2D* fromBelow = Car({-2, -3}, {0, 20});
    Rigidbody2D* fromAbove = Car({2, 3}, {0, -20});
    Frames(60);
    EXPECT_LT(fromBelow->Position().y, 0.0f);
    EXPECT_LT(fromAbove->Position().y, -3.0f);
}

TEST_F(ChainColliderTest, AnOpenWallHasEnds) {
    Wall({{0, -2}, {0, 0}, {0, 2}}, false);
    Rigidbody2D* blocked = Car({-3, 0}, {10, 0});
    Rigidbody2D* past = Car({-3, 4}, {10, 0});
    Frames(60);
    EXPECT_LT(blocked->Position().x, 0.0f);
    EXPECT_GT(past->Position().x, 5.0f);
}

TEST_F(ChainColliderTest, TooFewPointsAreRefusedWithAMessage) {
    Log::StartCapture();
    ChainCollider2D* dot = Wall({{1, 1}, {1, 1}}, false);
    ChainCollider2D* line = Wall({{0, 0}, {1, 0}}, true);
    const std::string messages = Log::StopCapture();
    EXPECT_FALSE(dot->HasShape());
    EXPECT_FALSE(line->HasShape());
    EXPECT_NE(messages.find("'wall'"), std::string::npos);
    line->SetPoints({{0, 0}, {1, 0}, {1, 1}});
    EXPECT_TRUE(line->HasShape());
}

} // namespace

namespace {

// What a driver's sight asks of the walls: whether one stands across the way between two points.
// Triggers (checkpoint boxes) and objects on other layers are no wall.
TEST_F(ChainColliderTest, ALinecastSeesAWallAcrossTheWayAndNothingElse) {
    Wall({{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}, true);
    GameObject* box = Object("checkpoint", {0, 15});
    AddBox(box, {2, 2}, true);
    GameObject* other = Object("other layer", {0, -15});
    other->layer = 3;
    AddBox(other, {2, 2});
    struct Case {
        Vector2 from, to;
        uint32_t mask;
        bool blocked;
    };
    const Case cases[] = {
        {{0, 0}, {5, 0}, 0xFFFFFFFFu, false},    // inside the loop, short of its wall
        {{0, 0}, {15, 0}, 0xFFFFFFFFu, true},    // out through the wall
        {{12, 0}, {12, 5}, 0xFFFFFFFFu, false},  // beside it, outside
        {{0, 12}, {0, 18}, 0xFFFFFFFFu, false},  // through the trigger only
        {{0, -12}, {0, -18}, 0xFFFFFFFFu, true}, // through a solid box
        {{0, -12}, {0, -18}, 1u << 0, false},    // ... on a layer not asked about
        {{0, 0}, {15, 0}, 1u << 3, false},       // the wall on a layer not asked about
        {{3, 3}, {3, 3}, 0xFFFFFFFFu, false},    // no way at all
    };
    Frames();
    for (const Case& c : cases)
        EXPECT_EQ(physics->Linecast(c.from, c.to, c.mask), c.blocked)
            << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
}

} // namespace
