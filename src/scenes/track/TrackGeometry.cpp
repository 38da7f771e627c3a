/*
 * Converts between headings and direction vectors and tests rotated boxes against points and each
 * other. Angles are in degrees and grow counter-clockwise from world +y. Forward sets that
 * convention and the other functions build on it or invert it, so a change there moves every
 * corner and test.
 */
#include "scenes/track/TrackGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace scenes {

using platform::Vector2;

namespace {
constexpr float degToRad = std::numbers::pi_v<float> / 180.0f;

// Local x axis of a box: Forward turned a quarter clockwise.
Vector2 Right(float angleDegrees) {
    Vector2 f = TrackGeometry::Forward(angleDegrees);
    return {f.y, -f.x};
}
} // namespace

Vector2 TrackGeometry::Forward(float angleDegrees) {
    const float a = angleDegrees * degToRad;
    return {-std::sin(a), std::cos(a)};
}

float TrackGeometry::HeadingOf(Vector2 direction) {
    const float a = std::atan2(-direction.x, direction.y) / degToRad;
    // For (0, -1) the negated x is -0 and atan2 answers -180; it becomes 180 so that this heading
    // has one value.
    return a <= -180.0f ? a + 360.0f : a; // (-180, 180]
}

std::array<Vector2, 4> TrackGeometry::Corners(const TrackBox& box) {
    const Vector2 r = Right(box.angle) * (box.size.x * 0.5f);
    const Vector2 u = Forward(box.angle) * (box.size.y * 0.5f);
    return {box.center - r - u, box.center + r - u, box.center + r + u, box.center - r + u};
}

Vector2 TrackGeometry::ToLocal(const TrackBox& box, Vector2 p) {
    const Vector2 d = p - box.center;
    return {Vector2::Dot(d, Right(box.angle)), Vector2::Dot(d, Forward(box.angle))};
}

bool TrackGeometry::Contains(const TrackBox& box, Vector2 p) {
    const Vector2 l = ToLocal(box, p);
    return std::fabs(l.x) <= box.size.x * 0.5f && std::fabs(l.y) <= box.size.y * 0.5f;
}

bool TrackGeometry::Overlap(const TrackBox& a, const TrackBox& b) {
    const auto ca = Corners(a);
    const auto cb = Corners(b);
    // Opposite edges of a box are parallel, so two axes per box cover every direction that could
    // separate them.
    const std::array<Vector2, 4> axes{Right(a.angle), Forward(a.angle), Right(b.angle), Forward(b.angle)};
    for (const Vector2& axis : axes) {
        float minA = Vector2::Dot(ca[0], axis), maxA = minA;
        float minB = Vector2::Dot(cb[0], axis), maxB = minB;
        for (int i = 1; i < 4; ++i) {
            minA = std::min(minA, Vector2::Dot(ca[i], axis));
            maxA = std::max(maxA, Vector2::Dot(ca[i], axis));
            minB = std::min(minB, Vector2::Dot(cb[i], axis));
            maxB = std::max(maxB, Vector2::Dot(cb[i], axis));
        }
        // One axis with a gap between the projections proves the boxes apart; the strict
        // comparison makes touching edges count as overlap.
        if (maxA < minB || maxB < minA) return false;
    }
    return true;
}

} // namespace scenes
