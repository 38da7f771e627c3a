#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/tween/PathSpline.h"

using platform::PathSpline;
using platform::Vector3;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

const std::vector<Vector3> kSquare = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};

TEST(PathSpline, LinearSquareVisitsItsCornersAtQuarters) {
    PathSpline path(kSquare, PathSpline::Type::Linear);
    EXPECT_EQ(path.SegmentCount(), 4);
    EXPECT_FLOAT_EQ(path.Length(), 40.0f);
    ExpectNear(path.Evaluate(0.0f), {0, 0, 0}, 1e-5f);
    ExpectNear(path.Evaluate(0.25f), {10, 0, 0}, 1e-4f);
    ExpectNear(path.Evaluate(0.5f), {10, 10, 0}, 1e-4f);
    ExpectNear(path.Evaluate(0.75f), {0, 10, 0}, 1e-4f);
    ExpectNear(path.Evaluate(1.0f), {0, 0, 0}, 1e-4f);
    ExpectNear(path.Evaluate(0.125f), {5, 0, 0}, 1e-4f);
    ExpectNear(path.Evaluate(0.9f), {0, 4, 0}, 1e-4f);
}

TEST(PathSpline, ClosedPathWrapsAndOpenPathClamps) {
    PathSpline closed(kSquare, PathSpline::Type::Linear, true);
    ExpectNear(closed.Evaluate(1.25f), {10, 0, 0}, 1e-4f);
    ExpectNear(closed.Evaluate(-0.25f), {0, 10, 0}, 1e-4f);
    ExpectNear(closed.PointAhead(0.95f, 0.1f), {2, 0, 0}, 1e-3f);

    PathSpline open(kSquare, PathSpline::Type::Linear, false);
    EXPECT_EQ(open.SegmentCount(), 3);
    EXPECT_FLOAT_EQ(open.Length(), 30.0f);
    ExpectNear(open.Evaluate(1.0f), {0, 10, 0}, 1e-4f);
    ExpectNear(open.Evaluate(3.0f), {0, 10, 0}, 1e-4f);
    ExpectNear(open.Evaluate(-1.0f), {0, 0, 0}, 1e-4f);
    ExpectNear(open.Evaluate(0.5f), {10, 5, 0}, 1e-4f);
}

TEST(PathSpline, TangentFollowsTheDirectionOfTravel) {
    PathSpline path(kSquare, PathSpline::Type::Linear);
    ExpectNear(path.Tangent(0.1f), {1, 0, 0}, 1e-5f);
    ExpectNear(path.Tangent(0.25f), {0, 1, 0}, 1e-5f); // the segment that starts at the corner
    ExpectNear(path.Tangent(0.6f), {-1, 0, 0}, 1e-5f);
    ExpectNear(path.Tangent(0.99f), {0, -1, 0}, 1e-5f);

    // On a curve the tangent points where a short step ahead goes.
    PathSpline curve(kSquare, PathSpline::Type::CatmullRom);
    for (float s : {0.05f, 0.3f, 0.62f, 0.9f}) {
        Vector3 step = (curve.PointAhead(s, 0.001f) - curve.Evaluate(s)).Normalized();
        ExpectNear(curve.Tangent(s), step, 0.02f, "at " + std::to_string(s));
    }
}

TEST(PathSpline, CatmullRomPassesThroughEveryWaypoint) {
    const std::vector<Vector3> points = {{0, 0, 0}, {8, 1, 0}, {12, 9, 2}, {3, 14, 1}, {-4, 6, 0}};
    for (bool closed : {true, false}) {
        PathSpline path(points, PathSpline::Type::CatmullRom, closed);
        // Find each waypoint on the path by scanning finely; a curve through it comes within a hair.
        for (const Vector3& p : points) {
            float best = 1e9f;
            for (int i = 0; i <= 4000; ++i)
                best = std::min(best, Vector3::Distance(path.Evaluate(i / 4000.0f), p));
            EXPECT_LT(best, 0.03f) << "closed " << closed << " waypoint " << p.x << "," << p.y;
        }
        // It is a curve: longer than the polygon through the same points, but not by much.
        PathSpline polygon(points, PathSpline::Type::Linear, closed);
        EXPECT_GT(path.Length(), polygon.Length());
        EXPECT_LT(path.Length(), polygon.Length() * 1.2f);
    }
}

TEST(PathSpline, CatmullRomCircleHasTheLengthOfACircle) {
    const float r = 20.0f;
    std::vector<Vector3> ring;
    for (int i = 0; i < 8; ++i) {
        float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 8.0f;
        ring.push_back({r * std::cos(a), r * std::sin(a), 0.0f});
    }
    PathSpline path(ring, PathSpline::Type::CatmullRom);
    EXPECT_NEAR(path.Length(), 2.0f * std::numbers::pi_v<float> * r,
                0.01f * 2.0f * std::numbers::pi_v<float> * r);
    for (int i = 0; i < 64; ++i) EXPECT_NEAR(path.Evaluate(i / 64.0f).Magnitude(), r, 0.02f * r);
}

TEST(PathSpline, CubicBezierUsesTheWaypointsBetweenAnchorsAsHandles) {
    // Four quarter arcs with the usual handle length for circles: anchor, out-handle, in-handle, ...
    const float r = 10.0f;
    const float k = 0.5522847f * r;
    const std::vector<Vector3> circle = {{r, 0, 0},   {r, k, 0},  {k, r, 0},  {0, r, 0},
                                         {-k, r, 0},  {-r, k, 0}, {-r, 0, 0}, {-r, -k, 0},
                                         {-k, -r, 0}, {0, -r, 0}, {k, -r, 0}, {r, -k, 0}};
    PathSpline path(circle, PathSpline::Type::CubicBezier);
    EXPECT_EQ(path.SegmentCount(), 4);
    // Four Bézier quarters are a hair longer than a true circle.
    EXPECT_NEAR(path.Length(), 2.0f * std::numbers::pi_v<float> * r,
                3e-4f * 2.0f * std::numbers::pi_v<float> * r);
    for (int i = 0; i < 4; ++i)
        ExpectNear(path.Evaluate(i * 0.25f), circle[static_cast<size_t>(i * 3)], 0.02f);
    for (int i = 0; i < 50; ++i) EXPECT_NEAR(path.Evaluate(i / 50.0f).Magnitude(), r, 0.003f * r);
    // The handles pull the curve; they are not on it.
    ExpectNear(path.Evaluate(0.125f), {r * 0.70711f, r * 0.70711f, 0}, 0.05f);
}

TEST(PathSpline, BezierLeftoversBecomeQuadraticOrStraight) {
    // Closed, 3 points: anchor 0 with handles 1 and 2, back to 0.
    // Closed, 4 points: one cubic 0..3 and a straight line home.
    PathSpline withLine({{{0, 0, 0}, {0, 5, 0}, {10, 5, 0}, {10, 0, 0}}}, PathSpline::Type::CubicBezier);
    EXPECT_EQ(withLine.SegmentCount(), 2);
    ExpectNear(withLine.Tangent(0.99f), {-1, 0, 0}, 1e-3f);
    // Closed, 5 points: one cubic and a quadratic home bent toward point 4.
    PathSpline withQuadratic({{{0, 0, 0}, {0, 5, 0}, {10, 5, 0}, {10, 0, 0}, {5, -10, 0}}},
                             PathSpline::Type::CubicBezier);
    EXPECT_EQ(withQuadratic.SegmentCount(), 2);
    float lowest = 0.0f;
    for (int i = 0; i <= 200; ++i) lowest = std::min(lowest, withQuadratic.Evaluate(i / 200.0f).y);
    EXPECT_NEAR(lowest, -5.0f, 0.05f); // a quadratic reaches half way to its control point
    // Open, 3 points: a single quadratic from 0 to 2.
    PathSpline open({{{0, 0, 0}, {5, 10, 0}, {10, 0, 0}}}, PathSpline::Type::CubicBezier, false);
    EXPECT_EQ(open.SegmentCount(), 1);
    ExpectNear(open.Evaluate(0.5f), {5, 5, 0}, 0.01f);
    ExpectNear(open.Evaluate(1.0f), {10, 0, 0}, 1e-4f);
}

TEST(PathSpline, EqualFractionsCoverEqualDistances) {
    // A path with very uneven spacing of waypoints, where the curve parameter runs at uneven speed.
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {30, 0, 0}, {30, 2, 0}, {0, 20, 0}};
    for (PathSpline::Type type : {PathSpline::Type::CatmullRom, PathSpline::Type::CubicBezier}) {
        PathSpline path(points, type);
        const int steps = 400;
        const float expected = path.Length() / steps;
        for (int i = 0; i < steps; ++i) {
            // The distance travelled in one step, measured along the curve in small chords.
            float d = 0.0f;
            for (int j = 0; j < 10; ++j) {
                float a = (static_cast<float>(i) + j / 10.0f) / steps;
                float b = (static_cast<float>(i) + (j + 1) / 10.0f) / steps;
                d += Vector3::Distance(path.Evaluate(a), path.Evaluate(b));
            }
            EXPECT_NEAR(d, expected, 0.01f * expected) << "type " << static_cast<int>(type) << " step " << i;
        }
    }
}

TEST(PathSpline, PathIsThreeDimensional) {
    const std::vector<Vector3> points = {{0, 0, 0}, {0, 0, 6}, {0, 8, 6}};
    PathSpline path(points, PathSpline::Type::Linear, false);
    EXPECT_FLOAT_EQ(path.Length(), 14.0f);
    ExpectNear(path.Evaluate(3.0f / 14.0f), {0, 0, 3}, 1e-4f);
}

TEST(PathSpline, DegeneratePaths) {
    PathSpline empty;
    EXPECT_EQ(empty.Length(), 0.0f);
    ExpectNear(empty.Evaluate(0.5f), {0, 0, 0}, 0.0f);
    ExpectNear(empty.Tangent(0.5f), {0, 0, 0}, 0.0f);

    for (PathSpline::Type type :
         {PathSpline::Type::Linear, PathSpline::Type::CatmullRom, PathSpline::Type::CubicBezier}) {
        PathSpline one(std::vector<Vector3>{{3, 4, 5}}, type);
        ExpectNear(one.Evaluate(0.7f), {3, 4, 5}, 0.0f);
        // All waypoints on one spot: no length, no direction, no NaN.
        PathSpline spot(std::vector<Vector3>{{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}, type);
        EXPECT_EQ(spot.Length(), 0.0f);
        ExpectNear(spot.Evaluate(0.3f), {1, 1, 0}, 1e-6f);
        Vector3 t = spot.Tangent(0.3f);
        EXPECT_FALSE(std::isnan(t.x) || std::isnan(t.y) || std::isnan(t.z));
    }
    PathSpline path(kSquare, PathSpline::Type::Linear);
    ExpectNear(path.Evaluate(std::numeric_limits<float>::quiet_NaN()), {0, 0, 0}, 0.0f);
}

TEST(PathSpline, RebuildingReplacesThePath) {
    PathSpline path(kSquare, PathSpline::Type::Linear);
    const std::vector<Vector3> line = {{0, 0, 0}, {0, 7, 0}};
    path.Build(line, PathSpline::Type::Linear, false);
    EXPECT_EQ(path.SegmentCount(), 1);
    EXPECT_FLOAT_EQ(path.Length(), 7.0f);
    EXPECT_EQ(path.Waypoints().size(), 2u);
    EXPECT_FALSE(path.IsClosed());

    // From its own waypoints, as a caller changing only the curve type would.
    path.Build(kSquare, PathSpline::Type::Linear);
    path.Build(std::span(path.Waypoints()).subspan(1), PathSpline::Type::Linear, false);
    EXPECT_FLOAT_EQ(path.Length(), 20.0f);
    ExpectNear(path.Evaluate(0.0f), {10, 0, 0}, 1e-5f);
}

} // namespace
