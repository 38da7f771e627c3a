/*
 * Rasterises the routes into per-pixel tables of distance, side, arc length and route. The
 * constructor splits each centre line into short chords and stamps each one over the pixels round
 * it, the nearest chord winning. Dirt cuts are then laid over the distances through CutDistance(),
 * which can also be asked later for any exact point.
 */
#include "CorridorField.h"

#include <algorithm>
#include <cmath>

namespace trackgen {

using platform::Vector2;

namespace {
// A cut's middle reads this far beyond the road's edge: clear of the road's edge line.
constexpr float cutMiddleOffRoad = 0.6f;
} // namespace

CorridorField::CorridorField(const TrackLayout& layout, Vector2 origin_, int width_, int height_,
                             float pixelsPerUnit_, float reach, float roadHalfWidth, float corridorHalfWidth)
    : origin(origin_), width(width_), height(height_), pixelsPerUnit(pixelsPerUnit_), roadHalf(roadHalfWidth),
      corridorHalf(corridorHalfWidth) {
    // CutDistance() maps a cut onto the range from this limit to corridorHalf, so the range must
    // not be empty. With the default half widths of 0 no cuts are loaded.
    if (corridorHalf > roadHalf + cutMiddleOffRoad) cuts = layout.Cuts();
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    distance.assign(count, 1e9f);
    lateral.assign(count, 0.0f);
    arc.assign(count, 0.0f);
    route.assign(count, 0);
    const float ppu = pixelsPerUnit;
    // Half-metre chords of each centre line (they bow less than 1 cm from a 4 m radius), each stamped over
    // the pixels within reach of it.
    for (int r = 0; r < layout.RouteCount(); ++r) {
        const LayoutRoute& line = layout.Route(r);
        const int segments = std::max(8, static_cast<int>(line.length * 2.0f));
        const float step = line.length / static_cast<float>(segments);
        for (int k = 0; k < segments; ++k) {
            const float s0 = step * static_cast<float>(k);
            const Vector2 a = layout.PositionAt(r, s0), b = layout.PositionAt(r, s0 + step);
            const Vector2 ab = b - a;
            const float len2 = std::max(ab.SqrMagnitude(), 1e-8f);
            // The chord's bounding box grown by reach, in pixels and clipped to the picture. In y
            // the ends swap, because rows count down from the top while world y points up.
            const int x0 = std::max(0, static_cast<int>((std::min(a.x, b.x) - reach - origin.x) * ppu));
            const int x1 =
                std::min(width - 1, static_cast<int>((std::max(a.x, b.x) + reach - origin.x) * ppu) + 1);
            const int y0 = std::max(0, static_cast<int>((origin.y - std::max(a.y, b.y) - reach) * ppu));
            const int y1 =
                std::min(height - 1, static_cast<int>((origin.y - std::min(a.y, b.y) + reach) * ppu) + 1);
            for (int py = y0; py <= y1; ++py) {
                for (int px = x0; px <= x1; ++px) {
                    const Vector2 p = PixelCentre(px, py);
                    const float t = std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f);
                    const float d = Vector2::Distance(p, a + ab * t);
                    const std::size_t i = Index(px, py);
                    // On a tie the earlier chord keeps the pixel. The four values are written
                    // together, so they describe the same chord.
                    if (d < distance[i]) {
                        distance[i] = d;
                        lateral[i] = Vector2::Cross(ab, p - a) >= 0.0f ? d : -d;
                        arc[i] = s0 + step * t;
                        route[i] = static_cast<std::uint8_t>(r);
                    }
                }
            }
        }
    }
    // The cuts' pixels: nearer than any road's run-off, they read as the cut's dirt.
    if (cuts.empty()) return;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            const std::size_t i = Index(px, py);
            const float d = CutDistance(PixelCentre(px, py));
            // Just the distance is lowered: lateral, arc and route still refer to the centre line,
            // so the size of lateral may exceed distance here.
            if (d < distance[i]) distance[i] = d;
        }
}

// Maps the way from a cut's middle to its side onto distances from a road. With roadHalf 5 and
// corridorHalf 9 the middle reads 5.6, halfway out 7.3 and the side 9. Where cuts overlap the
// smallest value counts.
float CorridorField::CutDistance(Vector2 p) const {
    float best = 1e9f;
    for (const LaidCut& c : cuts) {
        const Vector2 ab = c.b - c.a;
        const float t =
            std::clamp(Vector2::Dot(p - c.a, ab) / std::max(ab.SqrMagnitude(), 1e-8f), 0.0f, 1.0f);
        const float d = Vector2::Distance(p, c.a + ab * t);
        if (d > c.halfWidth) continue;
        const float floor = roadHalf + cutMiddleOffRoad;
        best = std::min(best, floor + (corridorHalf - floor) * d / c.halfWidth);
    }
    return best;
}

Vector2 CorridorField::PixelCentre(int px, int py) const {
    return {origin.x + (static_cast<float>(px) + 0.5f) / pixelsPerUnit,
            origin.y - (static_cast<float>(py) + 0.5f) / pixelsPerUnit};
}

} // namespace trackgen
