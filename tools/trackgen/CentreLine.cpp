/*
 * Turns a closed ring of control points into evenly spaced samples with a curvature for each. The
 * constructor does all the building: a dense spline, a table of its running length, the even
 * samples, then the smoothed curvature. The queries just read these results, after Wrap() has
 * brought the arc length into one lap.
 */
#include "CentreLine.h"

#include <algorithm>
#include <cmath>

namespace trackgen {

using platform::Vector2;

namespace {

// Centripetal parameterisation (alpha 0.5) never overshoots into loops or cusps, whatever the
// spacing of the control points.
float Knot(float t, Vector2 a, Vector2 b) {
    // The lower limit keeps neighbouring knots apart when two control points coincide;
    // CatmullRom() divides by their differences.
    return t + std::max(std::sqrt(Vector2::Distance(a, b)), 1e-4f);
}

// Blends the four points pairwise in three rounds, each weighted by the knots. The curve runs from
// p1 at u = 0 to p2 at u = 1; p0 and p3 just shape its ends.
Vector2 CatmullRom(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, float u) {
    const float t0 = 0.0f;
    const float t1 = Knot(t0, p0, p1);
    const float t2 = Knot(t1, p1, p2);
    const float t3 = Knot(t2, p2, p3);
    const float t = t1 + (t2 - t1) * u;
    const Vector2 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
    const Vector2 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
    const Vector2 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
    const Vector2 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
    const Vector2 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
    return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
}

} // namespace

CentreLine::CentreLine(const std::vector<Vector2>& control, float step_) : step(step_) {
    const std::size_t n = control.size();
    // Dense curve first, then even spacing by arc length.
    std::vector<Vector2> dense;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 p0 = control[(i + n - 1) % n], p1 = control[i], p2 = control[(i + 1) % n],
                      p3 = control[(i + 2) % n];
        // Pieces of about 10 cm. u stops short of 1, as the next span begins with that very point.
        const int pieces = std::max(16, static_cast<int>(std::ceil(Vector2::Distance(p1, p2) / 0.1f)));
        for (int k = 0; k < pieces; ++k)
            dense.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(k) / pieces));
    }
    // One entry more than there are points: the last one includes the chord that closes the ring.
    std::vector<double> arc(dense.size() + 1, 0.0);
    for (std::size_t i = 0; i < dense.size(); ++i)
        arc[i + 1] = arc[i] + Vector2::Distance(dense[i], dense[(i + 1) % dense.size()]);
    const double total = arc.back();
    // A whole number of steps has to fit the lap, so the spacing gives way: 100.3 m at 0.5 m
    // becomes 201 samples 0.499 m apart.
    const std::size_t count = std::max<std::size_t>(8, static_cast<std::size_t>(std::round(total / step)));
    step = static_cast<float>(total / static_cast<double>(count));
    length = static_cast<float>(total);
    // s grows with i, so j moves forward and one sweep serves all samples.
    std::size_t j = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double s = static_cast<double>(i) * step;
        while (j + 1 < dense.size() && arc[j + 1] < s) ++j;
        const double span = arc[j + 1] - arc[j];
        const float f = span > 0.0 ? static_cast<float>((s - arc[j]) / span) : 0.0f;
        samples.push_back(Vector2::Lerp(dense[j], dense[(j + 1) % dense.size()], f));
    }
    // Curvature from the turn between neighbouring chords, smoothed over a few metres.
    const std::size_t m = samples.size();
    std::vector<float> raw(m);
    for (std::size_t i = 0; i < m; ++i) {
        const Vector2 a = samples[(i + m - 1) % m], b = samples[i], c = samples[(i + 1) % m];
        const Vector2 d1 = (b - a).Normalized(), d2 = (c - b).Normalized();
        const float turn = std::atan2(Vector2::Cross(d1, d2), Vector2::Dot(d1, d2));
        // Angle per metre is 1 / radius: a turn of 0.05 rad over 0.5 m gives 0.1, a 10 m radius.
        raw[i] = std::fabs(turn) / step;
    }
    const int window = std::max(1, static_cast<int>(2.0f / step));
    curvature.resize(m);
    for (std::size_t i = 0; i < m; ++i) {
        float sum = 0.0f;
        for (int k = -window; k <= window; ++k) {
            const long at = (static_cast<long>(i) + k + 2 * static_cast<long>(m)) % static_cast<long>(m);
            sum += raw[static_cast<std::size_t>(at)];
        }
        curvature[i] = sum / static_cast<float>(2 * window + 1);
    }
}

float CentreLine::Wrap(float s) const {
    float w = std::fmod(s, length);
    return w < 0.0f ? w + length : w;
}

Vector2 CentreLine::PositionAt(float s) const {
    const float u = Wrap(s) / step;
    // Rounding can make Wrap() return length itself for a tiny negative s; the modulo sends that
    // index back to 0.
    const std::size_t i = static_cast<std::size_t>(u) % samples.size();
    return Vector2::Lerp(samples[i], samples[(i + 1) % samples.size()], u - std::floor(u));
}

Vector2 CentreLine::DirectionAt(float s) const {
    // Measured across two steps, so the direction turns gradually instead of switching at each
    // sample.
    return (PositionAt(s + step) - PositionAt(s - step)).Normalized();
}

float CentreLine::CurvatureAt(float s) const {
    return curvature[static_cast<std::size_t>(Wrap(s) / step) % curvature.size()];
}

} // namespace trackgen
