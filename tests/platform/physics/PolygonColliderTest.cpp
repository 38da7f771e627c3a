#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "PhysicsTestScene.h"
#include "platform/core/Log.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/PolygonDecomposition.h"

using namespace platform;
using namespace platform::test;

namespace {

using Points = std::vector<Vector2>;

// A comb with three teeth: 12 points, concave, with notches that must stay empty.
const Points kComb = {{0, 0}, {7, 0}, {7, 3}, {6, 3}, {6, 1}, {4, 1},
                      {4, 3}, {3, 3}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};

float TotalArea(const std::vector<Points>& pieces) {
    float a = 0.0f;
    for (const Points& p : pieces) a += PolygonDecomposition::SignedArea(p);
    return a;
}

Points Star(int spikes, float outer, float inner) {
    Points pts;
    for (int i = 0; i < 2 * spikes; ++i) {
        const float angle = 3.14159265f * static_cast<float>(i) / static_cast<float>(spikes);
        const float r = (i % 2 == 0) ? outer : inner;
        pts.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    return pts;
}

Points Circle(int n, float r) {
    Points pts;
    for (int i = 0; i < n; ++i) {
        const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    return pts;
}

TEST(PolygonDecompositionTest, PiecesAreConvexSmallAndCoverTheShape) {
    struct Case {
        const char* name;
        Points points;
    };
    Points clockwiseComb(kComb.rbegin(), kComb.rend());
    // A band with a saw-toothed top edge.
    Points saw = {{0, 0}, {10, 0}};
    for (int i = 10; i >= 0; --i) saw.push_back({static_cast<float>(i), i % 2 == 0 ? 3.0f : 2.0f});
    // A star-shaped outline with uneven radii: simple, but concave almost everywhere.
    Points blob;
    for (int i = 0; i < 40; ++i) {
        const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / 40.0f;
        const float r = 2.0f + 1.5f * std::sin(7.0f * angle) * std::cos(3.0f * angle + 1.0f);
        blob.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    const std::vector<Case> cases = {
        {"comb", kComb},
        {"comb clockwise", clockwiseComb},
        {"star", Star(7, 3.0f, 1.0f)},
        {"circle of 20", Circle(20, 2.0f)},
        {"saw", saw},
        {"blob", blob},
        {"square with extra collinear points", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Points> pieces;
        std::string error;
        ASSERT_TRUE(PolygonDecomposition::Decompose(c.points, pieces, error)) << error;
        for (const Points& p : pieces) {
            EXPECT_LE(p.size(), 8u);
            EXPECT_GE(p.size(), 3u);
            EXPECT_TRUE(PolygonDecomposition::IsConvex(p));
            EXPECT_GT(PolygonDecomposition::SignedArea(p), 0.0f);
        }
        EXPECT_NEAR(TotalArea(pieces), std::fabs(PolygonDecomposition::SignedArea(c.points)), 1e-3f);
    }
}

TEST(PolygonDecompositionTest, MergingKeepsThePieceCountLow) {
    std::vector<Points> pieces;
    std::string error;
    // A convex 20-gon needs three pieces of at most 8 (each takes 6 new vertices), not 18 triangles.
    ASSERT_TRUE(PolygonDecomposition::Decompose(Circle(20, 1.0f), pieces, error));
    EXPECT_LE(pieces.size(), 4u);
    // The comb: one piece per tooth plus the spine at most.
    ASSERT_TRUE(PolygonDecomposition::Decompose(kComb, pieces, error));
    EXPECT_LE(pieces.size(), 5u);
    // A convex shape of up to 8 points stays whole.
    ASSERT_TRUE(PolygonDecomposition::Decompose(Circle(8, 1.0f), pieces, error));
    EXPECT_EQ(pieces.size(), 1u);
}

TEST(PolygonDecompositionTest, DegenerateInputIsRefusedWithAReason) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Points points;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"two points", {{0, 0}, {1, 0}}},
        {"one point repeated", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {"collinear", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}},
        {"touching itself", {{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}},
        {"not a number", {{0, 0}, {1, 0}, {nan, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Points> pieces;
        std::string error;
        EXPECT_FALSE(PolygonDecomposition::Decompose(c.points, pieces, error));
        EXPECT_TRUE(pieces.empty());
        EXPECT_FALSE(error.empty());
    }
}

class PolygonColliderTest : public PhysicsTestScene {};

TEST_F(PolygonColliderTest, AConcaveColliderContainsItsInsideAndNotItsNotches) {
    GameObject* go = Object("comb", {10, 5}, 90.0f);
    PolygonCollider2D* comb =
        go->AddComponent<PolygonCollider2D>([](PolygonCollider2D& p) { p.paths = {kComb}; });
    ASSERT_GT(comb->NativeFixtures().size(), 1u);
    for (b2Fixture* f : comb->NativeFixtures()) {
        ASSERT_EQ(f->GetType(), b2Shape::e_polygon);
        EXPECT_LE(static_cast<b2PolygonShape*>(f->GetShape())->m_count, b2_maxPolygonVertices);
    }
    // Local points; the object stands at (10, 5) turned by 90 degrees: world = (10 - y, 5 + x).
    auto world = [](Vector2 local) { return Vector2{10.0f - local.y, 5.0f + local.x}; };
    const Points inside = {{0.5f, 0.5f}, {3.5f, 0.5f}, {6.5f, 2.5f}, {0.5f, 2.9f}, {3.5f, 2.0f}};
    const Points outside = {{2, 2}, {5, 2}, {-0.5f, 1}, {7.5f, 1}, {3.5f, 3.5f}, {5, 1.5f}};
    for (Vector2 p : inside) EXPECT_TRUE(comb->OverlapPoint(world(p))) << p.x << "," << p.y;
    for (Vector2 p : outside) EXPECT_FALSE(comb->OverlapPoint(world(p))) << p.x << "," << p.y;
    EXPECT_EQ(physics->OverlapPoint(world({0.5f, 0.5f})), comb);
    EXPECT_EQ(physics->OverlapPoint(world({2, 2})), nullptr);
}

TEST_F(PolygonColliderTest, ChangingThePointsSwapsTheShapeAndKeepsTheMass) {
    GameObject* car = Object("car");
    Rigidbody2D* rb = AddBody(car, Rigidbody2D::BodyType::Dynamic, 3.0f);
    PolygonCollider2D* collider = car->AddComponent<PolygonCollider2D>([](PolygonCollider2D& p) {
        p.SetPoints({{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {-1, 0.5f}});
    });
    EXPECT_TRUE(collider->OverlapPoint({0.9f, 0}));

    // Another side of the car: a template collider, switched off, only lends its points.
    GameObject* shape = Object("side template");
    shape->SetActive(false);
    PolygonCollider2D* side = shape->AddComponent<PolygonCollider2D>([](PolygonCollider2D& p) {
        p.SetPoints({{-0.5f, -1}, {0.5f, -1}, {0.5f, 1}, {-0.5f, 1}});
    });
    EXPECT_FALSE(side->HasShape());
    collider->SetPath(0, side->GetPath(0));

    EXPECT_FALSE(collider->OverlapPoint({0.9f, 0}));
    EXPECT_TRUE(collider->OverlapPoint({0, 0.9f}));
    EXPECT_FLOAT_EQ(rb->Mass(), 3.0f);
    EXPECT_EQ(collider->PathCount(), 1);
}

// A car flipping between its sides switches its collider between a few outlines again and again;
// the pieces kept from earlier builds must always be those of the outline it has now.
TEST_F(PolygonColliderTest, SwitchingBetweenOutlinesAlwaysGivesTheShapeOfTheOutlineItHasNow) {
    GameObject* car = Object("car");
    AddBody(car, Rigidbody2D::BodyType::Dynamic, 3.0f);
    // Outline k: a box 2 + k wide and 1 tall, its left edge at x = 0.
    auto box = [](float k) { return Points{{0, 0}, {2 + k, 0}, {2 + k, 1}, {0, 1}}; };
    PolygonCollider2D* collider =
        car->AddComponent<PolygonCollider2D>([&](PolygonCollider2D& p) { p.paths = {box(0)}; });
    auto expectWidth = [&](float width) {
        EXPECT_TRUE(collider->OverlapPoint({width - 0.1f, 0.5f})) << "width " << width;
        EXPECT_FALSE(collider->OverlapPoint({width + 0.1f, 0.5f})) << "width " << width;
        EXPECT_NEAR(TotalArea(collider->ConvexPieces()), width, 1e-4f);
    };
    // Back and forth, then through more outlines than are kept, then back to the first ones.
    const float sequence[] = {1, 0, 1, 0, 2, 3, 4, 5, 6, 0, 1, 6, 2};
    for (float k : sequence) {
        collider->paths = {box(k)};
        collider->Rebuild();
        expectWidth(2 + k);
    }
    // An outline edited in place, to points it never had, is built afresh.
    collider->paths[0][1].x = collider->paths[0][2].x = 9.5f;
    collider->Rebuild();
    expectWidth(9.5f);
    // So is an outline shifted by the collider's offset.
    collider->paths = {box(0)};
    collider->offset = {1, 0};
    collider->Rebuild();
    EXPECT_FALSE(collider->OverlapPoint({0.9f, 0.5f}));
    EXPECT_TRUE(collider->OverlapPoint({2.9f, 0.5f}));
}

// A car's sides are remembered when it is made, so a flip during the race builds nothing new; an
// outline that cannot be built is not kept and is still reported when the collider takes it.
TEST_F(PolygonColliderTest, RememberedOutlinesAreTakenWithoutANewBuildAndABadOneIsReportedWhenTaken) {
    GameObject* car = Object("car");
    AddBody(car, Rigidbody2D::BodyType::Dynamic, 3.0f);
    const Points wide = {{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {-1, 0.5f}};
    PolygonCollider2D* collider =
        car->AddComponent<PolygonCollider2D>([&](PolygonCollider2D& p) { p.paths = {wide}; });
    ASSERT_EQ(collider->RememberedBuildCount(), 1u);
    collider->Remember({kComb});
    collider->Remember({wide});                             // already kept
    collider->Remember({{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}); // edges cross: not kept
    EXPECT_EQ(collider->RememberedBuildCount(), 2u);
    EXPECT_TRUE(collider->OverlapPoint({0.9f, 0}));

    collider->paths = {kComb};
    collider->Rebuild();
    EXPECT_EQ(collider->RememberedBuildCount(), 2u);
    EXPECT_TRUE(collider->OverlapPoint({0.5f, 0.5f}));
    EXPECT_FALSE(collider->OverlapPoint({2, 2}));
    EXPECT_GT(collider->ConvexPieces().size(), 1u);

    Log::StartCapture();
    collider->paths = {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}};
    collider->Rebuild();
    const std::string messages = Log::StopCapture();
    EXPECT_NE(messages.find("'car'"), std::string::npos) << messages;
    EXPECT_FALSE(collider->HasShape());
}

TEST_F(PolygonColliderTest, ADegeneratePathIsLeftOutWithAMessageAndTheRestStays) {
    Log::StartCapture();
    GameObject* go = Object("broken");
    PolygonCollider2D* collider = go->AddComponent<PolygonCollider2D>([](PolygonCollider2D& p) {
        p.paths = {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}, {{5, 0}, {6, 0}, {6, 1}}};
    });
    // Too small for Box2D once scaled down, although fine as a polygon.
    GameObject* tiny = Object("tiny");
    tiny->transform()->SetLocalScale({0.001f, 0.001f, 1});
    PolygonCollider2D* speck = tiny->AddComponent<PolygonCollider2D>([](PolygonCollider2D& p) {
        p.SetPoints({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    });
    const std::string messages = Log::StopCapture();

    EXPECT_EQ(collider->NativeFixtures().size(), 1u);
    EXPECT_TRUE(collider->OverlapPoint({5.9f, 0.5f}));
    EXPECT_NE(messages.find("'broken'"), std::string::npos) << messages;
    EXPECT_NE(messages.find("path 0"), std::string::npos) << messages;
    EXPECT_FALSE(speck->HasShape());
    EXPECT_NE(messages.find("'tiny'"), std::string::npos) << messages;
    Frames(2);
}

// A car flipping between its sides builds from remembered pieces: whichever outline is set, in
// whatever order, with more outlines than are remembered and outlines prepared ahead, the collider
// is exactly that outline, at its offset.
TEST_F(PolygonColliderTest, SwitchingOutlinesAlwaysBuildsTheOneSet) {
    GameObject* car = Object("car");
    AddBody(car, Rigidbody2D::BodyType::Dynamic, 1.0f);
    PolygonCollider2D* collider = car->AddComponent<PolygonCollider2D>([](PolygonCollider2D& p) {
        p.SetPoints({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    });
    // Bars of growing length; bar k reaches to x = 1 + k (the comb for one, concave, of pieces).
    const int count = static_cast<int>(PolygonCollider2D::kRememberedBuilds) + 3;
    std::vector<std::vector<Points>> outlines;
    for (int k = 0; k < count; ++k) {
        const float end = 1.0f + static_cast<float>(k);
        outlines.push_back({{{0, 0}, {end, 0}, {end, 1}, {0, 1}}});
    }
    outlines[2] = {kComb};
    for (int k = 0; k < 4; ++k) collider->Remember(outlines[static_cast<size_t>(k)]);
    auto check = [&](int k, Vector2 offset) {
        SCOPED_TRACE("outline " + std::to_string(k) + " at y " + std::to_string(offset.y));
        const float end = k == 2 ? 7.0f : 1.0f + static_cast<float>(k);
        const float y = 0.5f; // inside every outline, below the comb's notches
        EXPECT_TRUE(collider->OverlapPoint(offset + Vector2{end - 0.05f, y}));
        EXPECT_FALSE(collider->OverlapPoint(offset + Vector2{end + 0.05f, y}));
        EXPECT_FALSE(collider->OverlapPoint(offset + Vector2{-0.05f, y}));
        EXPECT_NEAR(TotalArea(collider->ConvexPieces()),
                    PolygonDecomposition::SignedArea(outlines[static_cast<size_t>(k)][0]), 1e-3f);
    };
    const std::vector<int> order = {3, 0, 2, 1, 5, 10, 2, 7, 9, 8, 0, 4, 6, 3, 1, 10, 2};
    for (int k : order) {
        collider->paths = outlines[static_cast<size_t>(k)];
        collider->Rebuild();
        check(k, {});
    }
    // A new offset is a new build, not the pieces of the old place (the comb: several pieces).
    ASSERT_EQ(order.back(), 2);
    collider->offset = {0, 5};
    collider->Rebuild();
    check(2, {0, 5});
    collider->offset = {};
    collider->Rebuild();
    check(2, {});
}

} // namespace
