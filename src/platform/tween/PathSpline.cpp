#include "platform/tween/PathSpline.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace platform {

PathSpline::PathSpline(std::span<const Vector3> points, Type type_, bool closed_) {
    Build(points, type_, closed_);
}

void PathSpline::Build(std::span<const Vector3> points, Type type_, bool closed_) {
    const bool aliased = !waypoints.empty() && points.data() >= waypoints.data() &&
                         points.data() < waypoints.data() + waypoints.size();
    if (aliased) {
        // Rebuilding from (part of) our own waypoints: copy before overwriting them.
        std::vector<Vector3> copy(points.begin(), points.end());
        waypoints.swap(copy);
    } else {
        waypoints.assign(points.begin(), points.end());
    }
    type = type_;
    closed = closed_;
    segments.clear();
    pieces.clear();
    const size_t n = waypoints.size();
    if (n >= 2) {
        switch (type) {
        case Type::Linear:
            for (size_t i = 0; i + 1 < n; ++i) AddStraight(waypoints[i], waypoints[i + 1]);
            if (closed) AddStraight(waypoints[n - 1], waypoints[0]);
            break;
        case Type::CatmullRom: BuildCatmullRom(); break;
        case Type::CubicBezier: BuildBezier(); break;
        }
    }
    Measure();
}

void PathSpline::AddStraight(Vector3 a, Vector3 b) {
    segments.push_back({a, Vector3::Lerp(a, b, 1.0f / 3.0f), Vector3::Lerp(a, b, 2.0f / 3.0f), b, true});
}

void PathSpline::AddCubic(Vector3 a, Vector3 h1, Vector3 h2, Vector3 b) {
    segments.push_back({a, h1, h2, b, false});
}

void PathSpline::AddQuadratic(Vector3 a, Vector3 h, Vector3 b) {
    // The same curve as a cubic: handles two thirds of the way from each end toward the one control.
    AddCubic(a, a + (h - a) * (2.0f / 3.0f), b + (h - b) * (2.0f / 3.0f), b);
}

void PathSpline::BuildCatmullRom() {
    const int n = static_cast<int>(waypoints.size());
    auto at = [&](int i) -> Vector3 {
        if (closed) return waypoints[static_cast<size_t>(((i % n) + n) % n)];
        // Open ends: a point mirrored through the end keeps the end segment's direction.
        if (i < 0) return waypoints[0] * 2.0f - waypoints[1];
        if (i >= n)
            return waypoints[static_cast<size_t>(n - 1)] * 2.0f - waypoints[static_cast<size_t>(n - 2)];
        return waypoints[static_cast<size_t>(i)];
    };
    const int count = closed ? n : n - 1;
    for (int i = 0; i < count; ++i) {
        Vector3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // Uniform Catmull-Rom in Bézier form: tangents (p2 - p0) / 2 and (p3 - p1) / 2.
        AddCubic(p1, p1 + (p2 - p0) / 6.0f, p2 - (p3 - p1) / 6.0f, p2);
    }
}

void PathSpline::BuildBezier() {
    const size_t n = waypoints.size();
    // The sequence to walk: a closed path ends where it started.
    const size_t last = closed ? n : n - 1;
    auto at = [&](size_t i) { return waypoints[i % n]; };
    size_t anchor = 0;
    while (anchor + 3 <= last) {
        AddCubic(at(anchor), at(anchor + 1), at(anchor + 2), at(anchor + 3));
        anchor += 3;
    }
    const size_t left = last - anchor;
    if (left == 2) {
        AddQuadratic(at(anchor), at(anchor + 1), at(anchor + 2));
    } else if (left == 1) {
        AddStraight(at(anchor), at(anchor + 1));
    }
}

void PathSpline::Measure() {
    float length = 0.0f;
    for (size_t s = 0; s < segments.size(); ++s) {
        const Segment& seg = segments[s];
        const int steps = seg.straight ? 1 : kCurveSubdivisions;
        for (int j = 1; j <= steps; ++j) {
            const float t0 = static_cast<float>(j - 1) / static_cast<float>(steps);
            const float t1 = static_cast<float>(j) / static_cast<float>(steps);
            length += seg.straight ? Vector3::Distance(seg.p0, seg.p3) : ArcLength(seg, t0, t1);
            pieces.push_back({static_cast<int>(s), t0, t1, length});
        }
    }
}

float PathSpline::WrapFraction(float fraction) const {
    if (!std::isfinite(fraction)) return 0.0f;
    if (!closed) return std::clamp(fraction, 0.0f, 1.0f);
    if (fraction >= 0.0f && fraction <= 1.0f) return fraction;
    float wrapped = fraction - std::floor(fraction);
    return wrapped >= 1.0f ? 0.0f : wrapped;
}

void PathSpline::Locate(float fraction, int& segment, float& t) const {
    const float total = Length();
    const float target = WrapFraction(fraction) * total;
    // The first piece that ends beyond the target, so that a target exactly on a joint belongs to the
    // piece that starts there.
    auto it = std::upper_bound(pieces.begin(), pieces.end(), target,
                               [](float value, const Piece& p) { return value < p.lengthEnd; });
    if (it == pieces.end()) {
        segment = pieces.back().segment;
        t = pieces.back().t1;
        return;
    }
    const float start = (it == pieces.begin()) ? 0.0f : std::prev(it)->lengthEnd;
    const float span = it->lengthEnd - start;
    const float local = span > 0.0f ? std::clamp((target - start) / span, 0.0f, 1.0f) : 0.0f;
    segment = it->segment;
    t = it->t0 + (it->t1 - it->t0) * local;
    const Segment& seg = segments[static_cast<size_t>(segment)];
    if (seg.straight || local <= 0.0f || local >= 1.0f) return;
    // The curve parameter does not run at even speed even within one piece; solve for the parameter
    // that lies `local` of the way along the piece's arc, so that the motion is smooth, not just
    // right on average per piece.
    const float pieceArc = ArcLength(seg, it->t0, it->t1);
    if (pieceArc <= 0.0f) return;
    const float wanted = local * pieceArc;
    for (int i = 0; i < 4; ++i) {
        const float speed = Derivative(seg, t).Magnitude();
        if (speed <= 1e-6f) break;
        t = std::clamp(t - (ArcLength(seg, it->t0, t) - wanted) / speed, it->t0, it->t1);
    }
}

float PathSpline::ArcLength(const Segment& s, float a, float b) {
    // Five-point Gauss-Legendre over the speed of the curve: exact enough for a tenth of a cubic.
    static constexpr float kNodes[5] = {0.0f, -0.5384693f, 0.5384693f, -0.9061798f, 0.9061798f};
    static constexpr float kWeights[5] = {0.5688889f, 0.4786287f, 0.4786287f, 0.2369269f, 0.2369269f};
    const float half = 0.5f * (b - a);
    const float mid = 0.5f * (a + b);
    float sum = 0.0f;
    for (int i = 0; i < 5; ++i) sum += kWeights[i] * Derivative(s, mid + half * kNodes[i]).Magnitude();
    return sum * half;
}

Vector3 PathSpline::Evaluate(float fraction) const {
    if (waypoints.empty()) return {};
    if (pieces.empty()) return waypoints.front();
    int segment = 0;
    float t = 0.0f;
    Locate(fraction, segment, t);
    return Point(segments[static_cast<size_t>(segment)], t);
}

Vector3 PathSpline::Tangent(float fraction) const {
    if (pieces.empty() || Length() <= 0.0f) return {};
    int segment = 0;
    float t = 0.0f;
    Locate(fraction, segment, t);
    Vector3 d = Derivative(segments[static_cast<size_t>(segment)], t);
    if (d.SqrMagnitude() > 1e-12f) return d.Normalized();
    // A handle lying on its anchor leaves no derivative at the very end of a segment; look at the
    // neighbourhood instead.
    constexpr float kStep = 1e-4f;
    return (Evaluate(fraction + kStep) - Evaluate(fraction - kStep)).Normalized();
}

Vector3 PathSpline::PointAhead(float fraction, float ahead) const {
    return Evaluate(fraction + ahead);
}

Vector3 PathSpline::Point(const Segment& s, float t) {
    const float u = 1.0f - t;
    return s.p0 * (u * u * u) + s.p1 * (3.0f * u * u * t) + s.p2 * (3.0f * u * t * t) + s.p3 * (t * t * t);
}

Vector3 PathSpline::Derivative(const Segment& s, float t) {
    const float u = 1.0f - t;
    return (s.p1 - s.p0) * (3.0f * u * u) + (s.p2 - s.p1) * (6.0f * u * t) + (s.p3 - s.p2) * (3.0f * t * t);
}

} // namespace platform
