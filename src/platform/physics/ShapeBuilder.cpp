/*
 * Carries circles, convex polygons and chains into body space and makes fixtures of those that
 * pass the checks there. The Add methods transform first, because scaling can shrink a good shape
 * into a bad one, then either leave through Reject with nothing created or hand a finished shape
 * to Create. Polygons are also welded and rebuilt as a hull, so the order of their points does not
 * matter.
 */
#include "platform/physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool Finite(Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Positive when o, a, b turn left, negative when they turn right, zero on one line: (0,0), (1,0),
// (0,1) gives 1.
float CrossO(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain; collinear points are dropped. Counter-clockwise result.
// Convex hull of at most b2_maxPolygonVertices points into hull (room for twice as many); returns
// its size. Fixed arrays: a collider switched back on (a car after a respawn) builds without the heap.
int ConvexHull(b2Vec2* pts, int n, b2Vec2* hull) {
    std::sort(pts, pts + n, [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (n < 3) {
        std::copy(pts, pts + n, hull);
        return n;
    }
    int k = 0;
    for (int i = 0; i < n; ++i) {
        while (k >= 2 && CrossO(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The upper side runs back from right to left. t keeps the finished lower side from being
    // popped, and the last point added repeats hull[0], hence k - 1. Three points on one line end
    // with k = 3 and return 2, which AddConvex refuses.
    for (int i = n - 1, t = k + 1; i > 0; --i) {
        while (k >= t && CrossO(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    return k - 1;
}

// Sums a fan of triangles around h[0]; counter-clockwise order makes it positive. A unit square
// gives 0.5 + 0.5 = 1.
float HullArea(const b2Vec2* h, int n) {
    float area = 0.0f;
    for (int i = 1; i + 1 < n; ++i) area += 0.5f * CrossO(h[0], h[i], h[i + 1]);
    return area;
}

} // namespace

ShapeBuilder::ShapeBuilder(b2Body* b, const Affine2D& m, const b2FixtureDef& base, std::vector<b2Fixture*>& o)
    : body(b), toBody(m), def(base), out(o) {}

bool ShapeBuilder::Reject(std::string reason) {
    lastError = std::move(reason);
    ++refused;
    return false;
}

// Box2D clones the shape, so callers may pass a local one; the pointer is cleared so that def does
// not keep its address.
void ShapeBuilder::Create(const b2Shape& shape) {
    def.shape = &shape;
    out.push_back(body->CreateFixture(&def));
    def.shape = nullptr;
}

bool ShapeBuilder::AddCircle(Vector2 center, float radius) {
    const Vector2 c = toBody.Apply(center);
    const float r = radius * toBody.MaxAxisScale();
    // Must come before the radius test: NaN <= 0 is false, so NaN would pass it.
    if (!Finite(c) || !std::isfinite(r)) return Reject("the circle is not made of finite numbers");
    if (r <= 0.0f) return Reject("the circle has no radius");
    b2CircleShape shape;
    shape.m_p.Set(c.x, c.y);
    shape.m_radius = r;
    Create(shape);
    return true;
}

bool ShapeBuilder::AddConvex(const std::vector<Vector2>& points) {
    if (points.size() < 3) return Reject("a polygon needs at least 3 points");
    // Also bounds pts below, which has exactly this many slots. Points are counted before welding.
    if (points.size() > static_cast<size_t>(b2_maxPolygonVertices))
        return Reject("a convex piece has more than 8 points");
    // Box2D welds points closer than half the linear slop; do it first so the count is known.
    const float weld = 0.5f * b2_linearSlop;
    b2Vec2 pts[b2_maxPolygonVertices];
    int n = 0;
    for (Vector2 p : points) {
        const Vector2 q = toBody.Apply(p);
        if (!Finite(q)) return Reject("a polygon point is not a finite number");
        const b2Vec2 v(q.x, q.y);
        bool unique = true;
        for (int k = 0; k < n; ++k)
            if (b2DistanceSquared(v, pts[k]) < weld * weld) unique = false;
        if (unique) pts[n++] = v;
    }
    b2Vec2 hull[2 * b2_maxPolygonVertices];
    const int hullSize = ConvexHull(pts, n, hull);
    if (hullSize < 3) return Reject("the polygon is too thin or too small for the physics");
    if (HullArea(hull, hullSize) <= 16.0f * b2_epsilon) return Reject("the polygon has no area");
    b2PolygonShape shape;
    shape.Set(hull, static_cast<int32>(hullSize));
    Create(shape);
    return true;
}

bool ShapeBuilder::AddChain(const std::vector<Vector2>& points, bool loop, bool twoSided) {
    std::vector<b2Vec2> pts;
    const float minLink = 1.01f * b2_linearSlop;
    for (Vector2 p : points) {
        const Vector2 q = toBody.Apply(p);
        if (!Finite(q)) return Reject("a chain point is not a finite number");
        const b2Vec2 v(q.x, q.y);
        // Measured from the last point kept, not the last one read. With the default slop of
        // 0.005, x = 0, 0.003, 0.006 drops 0.003 but keeps 0.006.
        if (!pts.empty() && b2DistanceSquared(v, pts.back()) <= minLink * minLink) continue;
        pts.push_back(v);
    }
    if (loop) {
        // The closing link from last to first must be long enough too.
        while (pts.size() > 1 && b2DistanceSquared(pts.front(), pts.back()) <= minLink * minLink)
            pts.pop_back();
        if (pts.size() < 3) return Reject("a closed chain needs at least 3 distinct points");
    } else if (pts.size() < 2) {
        return Reject("a chain needs at least 2 distinct points");
    }
    auto make = [&](const std::vector<b2Vec2>& v) {
        b2ChainShape shape;
        const int32 n = static_cast<int32>(v.size());
        if (loop) {
            shape.CreateLoop(v.data(), n);
        } else {
            // Ghost vertices straight on from the ends: the ends behave like the open end of a wall.
            const b2Vec2 prev = v[0] + (v[0] - v[1]);
            const b2Vec2 next = v[n - 1] + (v[n - 1] - v[n - 2]);
            shape.CreateChain(v.data(), n, prev, next);
        }
        Create(shape);
    };
    make(pts);
    if (twoSided) {
        std::reverse(pts.begin(), pts.end());
        make(pts);
    }
    return true;
}

} // namespace platform
