#include "WallTracer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace trackgen {

using platform::Vector2;

namespace {

float PointSegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    const float t = len2 > 0 ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Vector2::Distance(p, a + ab * t);
}

} // namespace

std::vector<Vector2> WallTracer::Simplify(const std::vector<Vector2>& loop, float tolerance) {
    const std::size_t n = loop.size();
    if (n < 4) return loop;
    std::size_t far = 0;
    for (std::size_t i = 1; i < n; ++i)
        if (Vector2::Distance(loop[i], loop[0]) > Vector2::Distance(loop[far], loop[0])) far = i;
    std::vector<bool> keep(n, false);
    keep[0] = keep[far] = true;
    std::vector<std::pair<std::size_t, std::size_t>> todo{{0, far}, {far, n}};
    while (!todo.empty()) {
        auto [from, to] = todo.back();
        todo.pop_back();
        const Vector2 a = loop[from], b = loop[to % n];
        float worst = 0;
        std::size_t at = from;
        for (std::size_t i = from + 1; i < to; ++i) {
            const float d = PointSegmentDistance(loop[i], a, b);
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        if (worst > tolerance) {
            keep[at] = true;
            todo.push_back({from, at});
            todo.push_back({at, to});
        }
    }
    std::vector<Vector2> out;
    for (std::size_t i = 0; i < n; ++i)
        if (keep[i]) out.push_back(loop[i]);
    return out;
}

std::vector<std::vector<Vector2>> WallTracer::Trace(const CorridorField& field, float halfWidth,
                                                    float tolerance, float minSegment) {
    const int w = field.Width(), h = field.Height();
    // Field value at a pixel centre: negative inside the corridor.
    auto value = [&](int x, int y) { return field.Distance(field.Index(x, y)) - halfWidth; };
    // Crossing points live on grid edges: edge 2 * (y * w + x) runs from pixel (x, y) to (x + 1, y),
    // edge 2 * (y * w + x) + 1 from (x, y) to (x, y + 1). Each crossed edge is shared by the two
    // cells beside it, so following shared edges from segment to segment closes every contour.
    auto edgeId = [&](int x, int y, bool down) {
        return (static_cast<long long>(y) * w + x) * 2 + (down ? 1 : 0);
    };
    auto crossing = [&](int x, int y, bool down) {
        const int x2 = down ? x : x + 1, y2 = down ? y + 1 : y;
        const float a = value(x, y), b = value(x2, y2);
        const float t = std::clamp(a / (a - b), 0.0f, 1.0f);
        return Vector2::Lerp(field.PixelCentre(x, y), field.PixelCentre(x2, y2), t);
    };
    struct Segment {
        long long a, b; // edge ids
        Vector2 pa, pb;
    };
    std::vector<Segment> segments;
    for (int y = 0; y + 1 < h; ++y) {
        for (int x = 0; x + 1 < w; ++x) {
            const bool in0 = value(x, y) < 0, in1 = value(x + 1, y) < 0, in2 = value(x + 1, y + 1) < 0,
                       in3 = value(x, y + 1) < 0;
            const int code = (in0 ? 1 : 0) | (in1 ? 2 : 0) | (in2 ? 4 : 0) | (in3 ? 8 : 0);
            if (code == 0 || code == 15) continue;
            // The cell's edges: top, right, bottom, left.
            const long long e[4] = {edgeId(x, y, false), edgeId(x + 1, y, true), edgeId(x, y + 1, false),
                                    edgeId(x, y, true)};
            auto point = [&](int k) {
                switch (k) {
                case 0: return crossing(x, y, false);
                case 1: return crossing(x + 1, y, true);
                case 2: return crossing(x, y + 1, false);
                default: return crossing(x, y, true);
                }
            };
            auto add = [&](int k1, int k2) { segments.push_back({e[k1], e[k2], point(k1), point(k2)}); };
            // Which edges are crossed: an edge is crossed when its two corners differ.
            std::vector<int> crossed;
            if (in0 != in1) crossed.push_back(0);
            if (in1 != in2) crossed.push_back(1);
            if (in2 != in3) crossed.push_back(2);
            if (in3 != in0) crossed.push_back(3);
            if (crossed.size() == 2) {
                add(crossed[0], crossed[1]);
            } else {
                // A saddle: the centre decides whether the inside corners connect.
                const float centre =
                    (value(x, y) + value(x + 1, y) + value(x + 1, y + 1) + value(x, y + 1)) * 0.25f;
                const bool centreIn = centre < 0;
                // Corners 0 and 2 share a state; they connect across the centre when it matches them.
                if (centreIn == in0) {
                    add(0, 1);
                    add(2, 3);
                } else {
                    add(0, 3);
                    add(1, 2);
                }
            }
        }
    }
    // Link segments through their shared edges.
    std::vector<std::pair<long long, std::size_t>> byEdge;
    byEdge.reserve(segments.size() * 2);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        byEdge.push_back({segments[i].a, i});
        byEdge.push_back({segments[i].b, i});
    }
    std::sort(byEdge.begin(), byEdge.end());
    auto other = [&](long long edge, std::size_t from) -> long long {
        auto it = std::lower_bound(byEdge.begin(), byEdge.end(), std::make_pair(edge, std::size_t{0}));
        for (; it != byEdge.end() && it->first == edge; ++it)
            if (it->second != from) return static_cast<long long>(it->second);
        return -1;
    };
    std::vector<bool> used(segments.size(), false);
    std::vector<std::vector<Vector2>> walls;
    for (std::size_t first = 0; first < segments.size(); ++first) {
        if (used[first]) continue;
        std::vector<Vector2> loop;
        std::size_t at = first;
        long long edge = segments[first].b;
        loop.push_back(segments[first].pa);
        used[first] = true;
        bool closed = false;
        while (true) {
            const Segment& s = segments[at];
            loop.push_back(edge == s.b ? s.pb : s.pa);
            const long long next = other(edge, at);
            if (next < 0) break;
            const std::size_t n = static_cast<std::size_t>(next);
            if (n == first) {
                closed = true;
                break;
            }
            if (used[n]) break;
            used[n] = true;
            edge = segments[n].a == edge ? segments[n].b : segments[n].a;
            at = n;
        }
        if (!closed) continue;
        loop.pop_back(); // the last point is the first one again
        // Drop points crowding their predecessor, then thin.
        std::vector<Vector2> spaced;
        for (Vector2 p : loop)
            if (spaced.empty() || Vector2::Distance(p, spaced.back()) >= minSegment) spaced.push_back(p);
        while (spaced.size() > 2 && Vector2::Distance(spaced.back(), spaced.front()) < minSegment)
            spaced.pop_back();
        std::vector<Vector2> thin = Simplify(spaced, tolerance);
        if (thin.size() >= 3) walls.push_back(std::move(thin));
    }
    return walls;
}

} // namespace trackgen
