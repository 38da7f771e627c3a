/*
 * Turns one outline into convex, counter-clockwise pieces of limited size. Decompose refuses
 * points that are not finite, cleans the outline, refuses one without area or with touching edges,
 * and returns it whole if it is already convex and small enough. Otherwise it cuts triangles off a
 * ring of indices into the cleaned points and joins neighbours back together. The order matters,
 * because the cutting relies on a clean, simple, counter-clockwise outline. Nothing is kept
 * between calls, and the turn tests take a tolerance derived from the extent of the points.
 */
#include "platform/physics/PolygonDecomposition.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// Twice the signed area of triangle o, a, b: positive when b lies left of o->a. For (0,0), (1,0),
// (0,1) it is 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return Vector2::Cross(a - o, b - o);
}

// Tolerance for "the same point" and "on the line", relative to the size of the polygon so that
// shapes drawn in pixels and in metres behave alike.
float Tolerance(const std::vector<Vector2>& pts) {
    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
    for (Vector2 p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const float extent = std::max(maxX - minX, maxY - minY);
    // An outline 100 units wide gets a tolerance of 1e-4. The floor on the extent keeps the result
    // above zero when all points coincide.
    return std::max(extent, 1e-6f) * 1e-6f;
}

// Orientation of c relative to the line a->b with a tolerance: 1 left, -1 right, 0 on it.
int Orientation(Vector2 a, Vector2 b, Vector2 c, float tol) {
    const float cr = Cross(a, b, c);
    // The cross product is a length times a distance, so it is compared with tol times the longer
    // side. That makes tol a distance, whatever the size of the triangle. If a equals b the result
    // is 0.
    const float scale = std::max((b - a).Magnitude(), (c - a).Magnitude());
    if (std::fabs(cr) <= tol * scale) return 0;
    return cr > 0 ? 1 : -1;
}

// Checks only the box around a and b, so the caller must already know that p is on their line.
bool OnSegment(Vector2 a, Vector2 b, Vector2 p, float tol) {
    return p.x <= std::max(a.x, b.x) + tol && p.x >= std::min(a.x, b.x) - tol &&
           p.y <= std::max(a.y, b.y) + tol && p.y >= std::min(a.y, b.y) - tol;
}

bool SegmentsTouch(Vector2 p1, Vector2 p2, Vector2 q1, Vector2 q2, float tol) {
    const int o1 = Orientation(p1, p2, q1, tol), o2 = Orientation(p1, p2, q2, tol);
    const int o3 = Orientation(q1, q2, p1, tol), o4 = Orientation(q1, q2, p2, tol);
    // With no zero among them, unequal signs mean that each segment has its ends on opposite sides
    // of the other: a true crossing. A zero means an end lies on the other line, which the tests
    // below settle.
    if (o1 != o2 && o3 != o4 && o1 != 0 && o2 != 0 && o3 != 0 && o4 != 0) return true;
    if (o1 == 0 && OnSegment(p1, p2, q1, tol)) return true;
    if (o2 == 0 && OnSegment(p1, p2, q2, tol)) return true;
    if (o3 == 0 && OnSegment(q1, q2, p1, tol)) return true;
    if (o4 == 0 && OnSegment(q1, q2, p2, tol)) return true;
    return false;
}

// Inside or on the border of the counter-clockwise triangle abc.
bool InTriangle(Vector2 a, Vector2 b, Vector2 c, Vector2 p, float tol) {
    return Orientation(a, b, p, tol) >= 0 && Orientation(b, c, p, tol) >= 0 && Orientation(c, a, p, tol) >= 0;
}

// In radians; a right triangle with two equal sides gives about 0.785. Rounding can push the dot
// product just past 1, where acos would return NaN, hence the clamp.
float SmallestAngle(Vector2 a, Vector2 b, Vector2 c) {
    auto angle = [](Vector2 o, Vector2 u, Vector2 v) {
        const Vector2 e1 = (u - o).Normalized(), e2 = (v - o).Normalized();
        return std::acos(std::clamp(Vector2::Dot(e1, e2), -1.0f, 1.0f));
    };
    return std::min({angle(a, b, c), angle(b, c, a), angle(c, a, b)});
}

// Looks at one turn at a time and accepts straight ones, so it proves convexity only for a ring
// that does not cross itself.
bool ConvexIndices(const std::vector<Vector2>& v, const std::vector<int>& idx, float tol) {
    const size_t n = idx.size();
    for (size_t k = 0; k < n; ++k) {
        if (Orientation(v[idx[k]], v[idx[(k + 1) % n]], v[idx[(k + 2) % n]], tol) < 0) return false;
    }
    return true;
}

// Merges two counter-clockwise pieces over a shared diagonal; returns false if they share none.
bool MergeAcrossSharedEdge(const std::vector<int>& p, const std::vector<int>& q, std::vector<int>& merged) {
    // Both pieces run the same way round, so the shared edge is a->b in p and b->a in q. For p =
    // {0,1,2} and q = {0,2,3} it is 2->0, and the result is {0,1,2,3}.
    const size_t np = p.size(), nq = q.size();
    for (size_t i = 0; i < np; ++i) {
        const int a = p[i], b = p[(i + 1) % np];
        for (size_t j = 0; j < nq; ++j) {
            if (q[j] != b || q[(j + 1) % nq] != a) continue;
            merged.clear();
            // p from b round to a, then q's vertices strictly between a and b.
            for (size_t k = 0; k < np; ++k) merged.push_back(p[(i + 1 + k) % np]);
            // Starts at 2 because q[j] and its successor are b and a, which p has already
            // supplied.
            for (size_t k = 2; k < nq; ++k) merged.push_back(q[(j + k) % nq]);
            return true;
        }
    }
    return false;
}

} // namespace

float PolygonDecomposition::SignedArea(const std::vector<Vector2>& pts) {
    // Summed in double, since large products of far-off coordinates nearly cancel. The unit square
    // sums to 2 and returns 1; an empty list returns 0.
    double area = 0.0;
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = pts[i], b = pts[(i + 1) % n];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(area * 0.5);
}

bool PolygonDecomposition::IsConvex(const std::vector<Vector2>& pts) {
    if (pts.size() < 3) return false;
    std::vector<int> idx(pts.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
    return ConvexIndices(pts, idx, Tolerance(pts));
}

std::vector<Vector2> PolygonDecomposition::Clean(const std::vector<Vector2>& input) {
    std::vector<Vector2> pts;
    if (input.empty()) return pts;
    const float tol = Tolerance(input);
    for (Vector2 p : input) {
        // Measured from the last point kept, not the last one read, so a long run of tiny steps
        // still leaves points behind.
        if (!pts.empty() && (p - pts.back()).SqrMagnitude() <= tol * tol) continue;
        pts.push_back(p);
    }
    while (pts.size() > 1 && (pts.front() - pts.back()).SqrMagnitude() <= tol * tol) pts.pop_back();
    // Drop collinear vertices until none is left (removing one can make its neighbour collinear).
    bool removed = true;
    // May end with two points when everything lies on one line; Decompose then refuses the
    // outline.
    while (removed && pts.size() >= 3) {
        removed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            const size_t n = pts.size();
            const Vector2 prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
            if (Orientation(prev, cur, next, tol) == 0) {
                pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                // Looks at the same index again, now holding the next point. At 0 the unsigned
                // index wraps and the loop's increment brings it back to 0.
                --i;
            }
        }
    }
    return pts;
}

bool PolygonDecomposition::SelfIntersects(const std::vector<Vector2>& pts) {
    const size_t n = pts.size();
    // In a triangle every two edges are neighbours, so there is no pair to test.
    if (n < 4) return false;
    const float tol = Tolerance(pts);
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a vertex by construction.
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;
            if (SegmentsTouch(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n], tol)) return true;
        }
    }
    return false;
}

bool PolygonDecomposition::Decompose(const std::vector<Vector2>& input,
                                     std::vector<std::vector<Vector2>>& pieces, std::string& error,
                                     int maxVertices) {
    // Cleared before any check, so that every refusal leaves the list empty.
    pieces.clear();
    maxVertices = std::max(maxVertices, 3);
    // Must come first: comparisons with NaN are false, so such a point would slip past the
    // tolerance tests.
    for (Vector2 p : input) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            error = "a point is not a finite number";
            return false;
        }
    }
    std::vector<Vector2> v = Clean(input);
    if (v.size() < 3) {
        error = "fewer than 3 distinct, non-collinear points";
        return false;
    }
    const float tol = Tolerance(v);
    const float area = SignedArea(v);
    if (std::fabs(area) <= tol * tol) {
        error = "the polygon has no area";
        return false;
    }
    if (SelfIntersects(v)) {
        error = "edges of the polygon cross or touch each other";
        return false;
    }
    // From here on a left turn means a convex corner, which the ear search and the merging depend
    // on.
    if (area < 0) std::reverse(v.begin(), v.end());

    if (static_cast<int>(v.size()) <= maxVertices && IsConvex(v)) {
        pieces.push_back(v);
        return true;
    }

    // Ear clipping over an index ring.
    std::vector<int> ring(v.size());
    // Pieces hold indices instead of points, so merging can recognise a shared edge by comparing
    // integers exactly.
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
    std::vector<std::vector<int>> polys;
    // A pass removes one vertex or fails, so n points need at most n - 3 passes.
    while (ring.size() > 3) {
        const size_t n = ring.size();
        int best = -1;
        float bestAngle = -1.0f;
        bool collinear = false;
        for (size_t i = 0; i < n; ++i) {
            const int ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
            const Vector2 a = v[ia], b = v[ib], c = v[ic];
            const int turn = Orientation(a, b, c, tol);
            if (turn == 0) {
                // Collinear after earlier cuts: dropping the vertex loses no area.
                best = static_cast<int>(i);
                collinear = true;
                break;
            }
            if (turn < 0) continue;
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                const int ik = ring[k];
                if (ik == ia || ik == ib || ik == ic) continue;
                // A point at the same place as a corner would count as on the border and block the
                // ear.
                if (v[ik] == a || v[ik] == b || v[ik] == c) continue;
                if (InTriangle(a, b, c, v[ik], tol)) empty = false;
            }
            if (!empty) continue;
            const float angle = SmallestAngle(a, b, c);
            // Starting from -1 lets the first ear win, and on equal angles the earlier one stays.
            if (angle > bestAngle) {
                bestAngle = angle;
                best = static_cast<int>(i);
            }
        }
        if (best < 0) {
            error = "the polygon could not be triangulated";
            return false;
        }
        const size_t i = static_cast<size_t>(best);
        const int ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
        if (!collinear) polys.push_back({ia, ib, ic});
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The last three points may have become flat through earlier cuts; then they add no piece.
    if (Orientation(v[ring[0]], v[ring[1]], v[ring[2]], tol) > 0) polys.push_back(ring);

    // Hertel-Mehlhorn: drop diagonals while the union stays convex and small enough.
    bool merged = true;
    std::vector<int> candidate;
    while (merged) {
        merged = false;
        for (size_t p = 0; p < polys.size() && !merged; ++p) {
            for (size_t q = p + 1; q < polys.size() && !merged; ++q) {
                // The two shared vertices count once: two triangles give 3 + 3 - 2 = 4.
                if (polys[p].size() + polys[q].size() - 2 > static_cast<size_t>(maxVertices)) continue;
                if (!MergeAcrossSharedEdge(polys[p], polys[q], candidate)) continue;
                if (!ConvexIndices(v, candidate, tol)) continue;
                polys[p] = candidate;
                polys.erase(polys.begin() + static_cast<std::ptrdiff_t>(q));
                // Ends both loops and starts the search again, because the indices after q have
                // shifted and the grown piece may now fit others.
                merged = true;
            }
        }
    }

    for (const auto& poly : polys) {
        std::vector<Vector2> piece;
        piece.reserve(poly.size());
        for (int i : poly) piece.push_back(v[i]);
        pieces.push_back(std::move(piece));
    }
    return true;
}

} // namespace platform
