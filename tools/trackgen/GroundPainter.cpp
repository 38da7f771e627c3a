/*
 * Paints a track's ground from above and saves it as pictures. Paint() first builds shared tables
 * in a fixed order, then fills a coarse surface and atlas pages of finer cells on several threads.
 * Art() colours any world point by layering ground, dirt, shadows, objects and road; surface,
 * cells, cover and menu picture share it, so they show the same scene at different sharpness. The
 * saving methods and AddArtwork() read what Paint() left behind and so must follow it, except
 * SaveTruck(), which draws from the generator's data alone.
 */
#include "GroundPainter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <system_error>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/tween/PathSpline.h"
#include "scenes/track/TrackGeometry.h"

namespace trackgen {

using platform::Vector2;
using Rgb = GroundPainter::Rgb;
using Place = GroundPainter::Place;
using DecorKind = GroundPainter::DecorKind;

namespace {

// Mixes two coordinates and a seed into well-scattered bits. It keeps no state, so a point gets
// the same value on any thread and in any order, and one seed repeats the same picture. Callers
// change the seed or a coordinate to draw several independent values for one place.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Uniform in [-1, 1].
float HashUnit(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    // The low 16 bits run from 0 to 65535, and 65535 / 32767.5 - 1 is exactly 1, so both ends can
    // occur.
    return static_cast<float>(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) &
                              0xffffu) /
               32767.5f -
           1.0f;
}

// Uniform in [0, 1).
float Hash01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    // Dividing by 65536 rather than 65535 keeps the result below 1.
    return static_cast<float>(Hash(x, y, seed) & 0xffffu) / 65536.0f;
}

// Smooth value noise in [-1, 1] with features about `scale` metres across.
float ValueNoise(Vector2 p, float scale, std::uint32_t seed) {
    const float x = p.x / scale, y = p.y / scale;
    const float fx = std::floor(x), fy = std::floor(y);
    // Taken from the floored value: a plain cast rounds towards zero and would put -0.5 and 0.5 in
    // the same cell, leaving a double-width cell along each axis.
    const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
    float tx = x - fx, ty = y - fy;
    // The easing has zero slope at both ends, so neighbouring cells meet without a visible crease.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = HashUnit(ix, iy, seed), b = HashUnit(ix + 1, iy, seed);
    const float c = HashUnit(ix, iy + 1, seed), d = HashUnit(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Grain of one texel: a value per cell of `texel` metres, anchored to the world.
float Grain(Vector2 p, float texel, std::uint32_t seed) {
    // The cell number depends on texel, so the coarse surface and the detail artwork get different
    // grain at the same spot. The larger patterns, whose scale is fixed in metres, do agree.
    return HashUnit(static_cast<std::int32_t>(std::floor(p.x / texel)),
                    static_cast<std::int32_t>(std::floor(p.y / texel)), seed);
}

Rgb Shade(Rgb c, float amount) {
    // Channels may leave 0..255 here and in the other colour helpers; Byte() clamps them once at
    // the very end, so nothing is lost between layers.
    return {c.r + amount, c.g + amount, c.b + amount};
}
Rgb Scale(Rgb c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}
Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// How much of a texel of size w an edge covers, given the signed distance from the texel's centre
// to the shape (negative inside): the blend that anti-aliases every edge.
float Cover(float sd, float w) {
    // An edge through the texel's centre gives 0.5, one a quarter texel further out 0.75. From
    // half a texel outside, the cover is 0. Widening w softens the edge, which the shadows use.
    return std::clamp(0.5f - sd / w, 0.0f, 1.0f);
}

float Smooth(float a, float b, float x) {
    // a and b must differ, as their gap is the divisor.
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Turns v counter-clockwise for a positive angle. Passing a decoration's negated angle takes a
// world offset into its own axes.
Vector2 Rotate(Vector2 v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Signed distance to a box of half extents h centred at the origin.
float BoxSd(Vector2 p, Vector2 h) {
    const float qx = std::fabs(p.x) - h.x, qy = std::fabs(p.y) - h.y;
    // Outside, the distance to the nearest side or corner; inside, the negative distance to the
    // nearest side. With h = (2, 1) the point (5, 5) exceeds it by (3, 4), so it is 5 away, while
    // the centre gives -1.
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f);
}

// Light from the upper left, a little above the ground; shadows fall to the lower right.
constexpr float kLightX = -0.45f, kLightY = 0.55f, kLightZ = 0.70f;
// World y points up, so the negative y is down in the picture. The length is about 1, which lets a
// height in metres be multiplied straight into a shift.
const Vector2 kShadowDir{0.7f, -0.7f};

// Lit colour of a dome of radius r over the ground, seen from above at offset v from its top.
Rgb Dome(Rgb base, Vector2 v, float r) {
    const float nx = v.x / r, ny = v.y / r;
    // Lumpy outlines reach past r, where the dome's height has no real root; the lower limit keeps
    // such points lit like a steep flank.
    const float nz = std::sqrt(std::max(0.05f, 1.0f - nx * nx - ny * ny));
    const float lit = std::max(0.0f, nx * kLightX + ny * kLightY + nz * kLightZ);
    return Scale(base, 0.55f + 0.6f * lit);
}

// A ring of rubber: the tyre seen from above, painted or plain, lit from the upper left.
Rgb TyreColour(Vector2 v, float radius, Rgb body, float texel) {
    const float r = std::hypot(v.x, v.y);
    // Compares the direction out from the centre with the light's: positive on the lit side,
    // negative opposite. The limit on r avoids dividing by zero in the middle.
    const float rim = (v.x * kLightX + v.y * kLightY) / std::max(r, 1e-4f);
    Rgb c = Shade(body, 22.0f * rim * Smooth(0.1f, radius, r));
    c = Mix(c, Shade(c, -16.0f), Cover(std::fabs(r - radius * 0.7f) - 0.02f, texel)); // the tread groove
    const Rgb hole{34, 32, 30};
    return Mix(c, hole, Cover(r - radius * 0.4f, texel));
}

} // namespace

GroundPainter::GroundPainter(const TrackGenerator& generator_)
    : generator(generator_), width(generator_.PictureWidth()), height(generator_.PictureHeight()) {}

// ---------------------------------------------------------------------------------------------
// Geometry

void GroundPainter::MeasureTurning() {
    // angles[i] is how far the route has turned from its start to sample i, left positive. Summing
    // small turns lets the total grow past half a circle, where comparing two directions would
    // fold it back: a full left-hand lap ends near 2 pi. Road() needs this total to lay out kerb
    // stripes.
    const TrackLayout& layout = generator.Layout();
    turning.assign(static_cast<std::size_t>(layout.RouteCount()), {});
    for (int r = 0; r < layout.RouteCount(); ++r) {
        const LayoutRoute& route = layout.Route(r);
        std::vector<float>& angles = turning[static_cast<std::size_t>(r)];
        angles.assign(route.samples.size(), 0.0f);
        for (std::size_t i = 1; i < route.samples.size(); ++i) {
            const Vector2 a = layout.DirectionAt(r, static_cast<float>(i - 1) * route.step);
            const Vector2 b = layout.DirectionAt(r, static_cast<float>(i) * route.step);
            angles[i] = angles[i - 1] + std::atan2(Vector2::Cross(a, b), Vector2::Dot(a, b));
        }
    }
}

float GroundPainter::TurningAt(int route, float arc) const {
    const std::vector<float>& angles = turning[static_cast<std::size_t>(route)];
    if (angles.empty()) return 0.0f;
    const float step = generator.Layout().Route(route).step;
    // Clamped, not wrapped: beyond the last sample the last total holds, and j then equals i
    // below, so nothing is read past the end.
    const float at = std::clamp(arc / step, 0.0f, static_cast<float>(angles.size() - 1));
    const std::size_t i = std::min(static_cast<std::size_t>(at), angles.size() - 1);
    const std::size_t j = std::min(i + 1, angles.size() - 1);
    return angles[i] + (angles[j] - angles[i]) * (at - static_cast<float>(i));
}

// Stamps each truck's path into a per-pixel distance table and also keeps the segments. The table
// gives quick answers far from a path, the segments exact ones near it; TruckDistanceAt() chooses
// between them.
void GroundPainter::MeasureTruckPaths() {
    truckDistance.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 1e9f);
    truckSegments.clear();
    const CorridorField& field = generator.Field();
    const float ppu = generator.Settings().pixelsPerUnit;
    const Vector2 origin = generator.PictureOrigin();
    for (const scenes::TrackTruck& truck : generator.Track().trucks) {
        // The same curve the truck drives: from where it stands through its waypoints and back.
        std::vector<platform::Vector3> points{platform::Vector3(truck.start.position)};
        for (Vector2 w : truck.waypoints) points.push_back(platform::Vector3(w));
        const platform::PathSpline path(points, static_cast<platform::PathSpline::Type>(truck.curve), true);
        // Two segments per metre of path, and at least 16 so that a short loop stays round.
        const int steps = std::max(16, static_cast<int>(path.Length() * 2.0f));
        // The margin has to stay above the 1.5 m at which TruckDistanceAt() trusts the table;
        // otherwise points near a path would read as 1e9.
        const float reach = truckPathHalfWidth + 3.0f;
        for (int k = 0; k < steps; ++k) {
            const Vector2 a = path.Evaluate(static_cast<float>(k) / steps).XY();
            const Vector2 b = path.Evaluate(static_cast<float>(k + 1) / steps).XY();
            truckSegments.emplace_back(a, b);
            const Vector2 ab = b - a;
            const float len2 = std::max(ab.SqrMagnitude(), 1e-8f);
            const int x0 = std::max(0, static_cast<int>((std::min(a.x, b.x) - reach - origin.x) * ppu));
            const int x1 =
                std::min(width - 1, static_cast<int>((std::max(a.x, b.x) + reach - origin.x) * ppu) + 1);
            const int y0 = std::max(0, static_cast<int>((origin.y - std::max(a.y, b.y) - reach) * ppu));
            const int y1 =
                std::min(height - 1, static_cast<int>((origin.y - std::min(a.y, b.y) + reach) * ppu) + 1);
            for (int py = y0; py <= y1; ++py) {
                for (int px = x0; px <= x1; ++px) {
                    const Vector2 p = field.PixelCentre(px, py);
                    const float t = std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f);
                    float& d = truckDistance[field.Index(px, py)];
                    // The smallest distance wins, so crossing paths and several trucks can be
                    // stamped in any order.
                    d = std::min(d, Vector2::Distance(p, a + ab * t));
                }
            }
        }
    }
}

float GroundPainter::TruckDistanceAt(Vector2 p) const {
    if (truckSegments.empty()) return 1e9f;
    const CorridorField& field = generator.Field();
    const float ppu = generator.Settings().pixelsPerUnit;
    const Vector2 origin = generator.PictureOrigin();
    // A point outside the picture uses the nearest border pixel for the rough distance.
    const int px = std::clamp(static_cast<int>(std::floor((p.x - origin.x) * ppu)), 0, width - 1);
    const int py = std::clamp(static_cast<int>(std::floor((origin.y - p.y) * ppu)), 0, height - 1);
    const float rough = truckDistance[field.Index(px, py)];
    // The table holds distances from pixel centres, not from p. Clear() and Road() look up to 1 m
    // past the half width, so the extra half metre leaves room for that error. Anything nearer is
    // measured again.
    if (rough > truckPathHalfWidth + 1.5f) return rough;
    float best = 1e9f;
    // Goes through all segments, which is affordable because just the points near a path get this
    // far.
    for (const auto& [a, b] : truckSegments) {
        const Vector2 ab = b - a;
        const float t = std::clamp(Vector2::Dot(p - a, ab) / std::max(ab.SqrMagnitude(), 1e-8f), 0.0f, 1.0f);
        best = std::min(best, Vector2::Distance(p, a + ab * t));
    }
    return best;
}

float GroundPainter::FieldDistanceAt(Vector2 p) const {
    const CorridorField& field = generator.Field();
    const float ppu = generator.Settings().pixelsPerUnit;
    const Vector2 origin = generator.PictureOrigin();
    const int px = static_cast<int>(std::floor((p.x - origin.x) * ppu));
    const int py = static_cast<int>(std::floor((origin.y - p.y) * ppu));
    // Off the picture there is no field to read, so the point counts as far from any road. Clear()
    // rules such points out beforehand with its own margin.
    if (px < 0 || py < 0 || px >= width || py >= height) return 1e9f;
    return field.Distance(field.Index(px, py));
}

// Finds where an exact point lies, for texels finer than the field's pixels. It gathers candidate
// places from the 3 x 3 pixels round p, tries 17 chords about each for the nearest foot, then
// measures the arc again so that it runs smoothly from chord to chord. Several candidates matter
// where routes run side by side or one bends back on itself.
Place GroundPainter::PlaceAt(Vector2 p) const {
    const CorridorField& field = generator.Field();
    const TrackLayout& layout = generator.Layout();
    const float ppu = generator.Settings().pixelsPerUnit;
    const Vector2 origin = generator.PictureOrigin();
    const int cx = static_cast<int>(std::floor((p.x - origin.x) * ppu));
    const int cy = static_cast<int>(std::floor((origin.y - p.y) * ppu));
    // The field knows the nearest place for each pixel centre; the neighbours' places are refined
    // against the centre line's own chords for this exact point.
    int routes[9];
    // Nine places are enough: each of the nine pixels adds at most one.
    float arcs[9];
    int count = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // At the picture's border the clamp reads the same pixel more than once; the test for
            // known places drops the repeats.
            const int x = std::clamp(cx + dx, 0, width - 1), y = std::clamp(cy + dy, 0, height - 1);
            const std::size_t i = field.Index(x, y);
            // A pixel still at 1e9 holds route 0 and arc 0 just as starting values, not as a
            // place.
            if (field.Distance(i) > 1e8f) continue;
            const int r = field.RouteOf(i);
            const float s = field.Arc(i);
            bool known = false;
            // Places on one route less than 1 m apart would search largely the same chords, so one
            // of them stands for both.
            for (int k = 0; k < count && !known; ++k) known = routes[k] == r && std::fabs(arcs[k] - s) < 1.0f;
            if (!known) {
                routes[count] = r;
                arcs[count] = s;
                ++count;
            }
        }
    }
    Place best;
    int bestChord = -1;
    for (int c = 0; c < count; ++c) {
        const LayoutRoute& line = layout.Route(routes[c]);
        const int n = static_cast<int>(line.samples.size());
        const int i0 = static_cast<int>(std::lround(arcs[c] / line.step));
        // k is left unwrapped, as the arc is computed from it below; ia and ib are the indices
        // that are safe to read with.
        for (int k = i0 - 8; k <= i0 + 8; ++k) {
            int ia = k, ib = k + 1;
            if (line.closed) {
                // % can give a negative result, hence the second round: with 200 samples, -3
                // becomes 197.
                ia = ((ia % n) + n) % n;
                ib = ((ib % n) + n) % n;
            } else if (ia < 0 || ib >= n) {
                // An open route has no chord beyond its ends, unlike a closed one, whose last
                // sample joins the first.
                continue;
            }
            const Vector2 a = line.samples[static_cast<std::size_t>(ia)],
                          b = line.samples[static_cast<std::size_t>(ib)];
            const Vector2 ab = b - a;
            const float len2 = ab.SqrMagnitude();
            // Two samples on the same spot have no direction to project on, and len2 is the
            // divisor below.
            if (len2 < 1e-10f) continue;
            const float t = std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f);
            const float d = Vector2::Distance(p, a + ab * t);
            if (d < best.d) {
                best.d = d;
                best.lateral = Vector2::Cross(ab, p - a) >= 0.0f ? d : -d;
                float s = (static_cast<float>(k) + t) * line.step;
                // Brings the arc into one lap from either side: on a 100 m route, -0.5 becomes
                // 99.5.
                if (line.closed) s = std::fmod(std::fmod(s, line.length) + line.length, line.length);
                best.arc = s;
                best.route = routes[c];
                bestChord = k;
            }
        }
    }
    // A dirt cut is run-off wherever it lies nearer than the road's own.
    best.d = std::min(best.d, field.CutDistance(p));
    if (best.d < 1e8f && bestChord >= 0) {
        // The arc of the nearest chord's foot runs on at the pace of the centre line inside a
        // chord, then stops (outside a bend) or jumps (inside) where the next chord takes over.
        // Measured instead along the bisecting normals at the chord's ends, blended across it, it
        // runs smoothly beside the centre line, so stripes along a kerb keep their length.
        const LayoutRoute& line = layout.Route(best.route);
        const int n = static_cast<int>(line.samples.size());
        // Reads past either end: a closed route wraps round, an open one repeats its end sample.
        auto sample = [&](int k) -> Vector2 {
            if (line.closed) return line.samples[static_cast<std::size_t>(((k % n) + n) % n)];
            return line.samples[static_cast<std::size_t>(std::clamp(k, 0, n - 1))];
        };
        auto leftOf = [](Vector2 d) { return Vector2{-d.y, d.x}; };
        auto direction = [&](int k) { return (sample(k + 1) - sample(k)).Normalized(); };
        const Vector2 a = sample(bestChord), b = sample(bestChord + 1);
        const float length = Vector2::Distance(a, b);
        const Vector2 along = direction(bestChord);
        // The bisector at a sample is shared by the two chords that meet there: normalB of one
        // chord is normalA of the next. So t reaches 1 on the first exactly where it is 0 on the
        // second, and the arc has no step between them.
        const Vector2 normalA = leftOf((direction(bestChord - 1) + along).Normalized());
        const Vector2 normalB = leftOf((along + direction(bestChord + 1)).Normalized());
        // How far each normal tilts along the chord per metre sideways. At this lateral distance
        // the normals stand pace apart: for a 0.5 m chord on a 10 m bend, 4 m to the inside, the
        // tilt changes by about -0.05, which leaves 0.5 - 0.2 = 0.3 m.
        const float lean = Vector2::Dot(normalA, along), leanChange = Vector2::Dot(normalB - normalA, along);
        const float pace = length + best.lateral * leanChange;
        // Near the centre of a tight bend the normals cross and pace falls to zero or below. The
        // arc of the nearest foot, found above, then stands.
        if (length > 1e-5f && pace > 1e-5f) {
            // Not clamped to the chord: near its ends the nearest chord and the normals can
            // disagree by a little, and the blend carries on smoothly into the next chord.
            const float t =
                std::clamp((Vector2::Dot(p - a, along) - best.lateral * lean) / pace, -1.0f, 2.0f);
            float s = (static_cast<float>(bestChord) + t) * line.step;
            if (line.closed) s = std::fmod(std::fmod(s, line.length) + line.length, line.length);
            best.arc = s;
        }
    }
    return best;
}

// Tells whether a round decoration fits at p: inside the picture, beyond the wall, off the truck
// paths and apart from what has been placed already. It reads truckSegments and decor, so the
// answer depends on both being filled as far as they should be.
bool GroundPainter::Clear(Vector2 p, float radius) const {
    const float wallAt = generator.CorridorHalfWidth();
    const float ppu = generator.Settings().pixelsPerUnit;
    const Vector2 origin = generator.PictureOrigin();
    // Inside the picture, short of the faded border.
    const float margin = fadeWidth + radius + 1.0f;
    if (p.x - origin.x < margin || origin.x + width / ppu - p.x < margin || origin.y - p.y < margin ||
        p.y - (origin.y - height / ppu) < margin)
        return false;
    // Twelve points on the rim, 30 degrees apart, and the centre as the thirteenth.
    for (int k = 0; k <= 12; ++k) {
        const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 6.0f;
        const Vector2 q = k == 12 ? p : p + Vector2{std::cos(a), std::sin(a)} * radius;
        if (FieldDistanceAt(q) < wallAt + 1.2f) return false;
        if (!truckSegments.empty() && TruckDistanceAt(q) < truckPathHalfWidth + 1.0f) return false;
    }
    // Earlier decorations win the space, so the order of placing decides which one stays.
    for (const Decor& o : decor)
        if (Vector2::Distance(o.centre, p) < o.radius + radius + 0.4f) return false;
    return true;
}

void GroundPainter::PlaceTyres() {
    // A tyre every tyreSpacing metres along every wall, the wall line through their centres.
    tyres.clear();
    for (const scenes::TrackWall& wall : generator.Track().walls) {
        const std::size_t n = wall.points.size();
        // How far into the next segment the next tyre stands, so that the spacing runs on through
        // corners. If it were 1 m, a 2.5 m segment would get tyres at 0, 1 and 2 m and hand on
        // 0.5. A segment of no length places nothing, passes the carry on and never divides by
        // len.
        float carry = 0.0f;
        for (std::size_t i = 0; i < n; ++i) {
            // An open wall has no segment from its last point back to its first.
            if (!wall.closed && i + 1 == n) break;
            const Vector2 a = wall.points[i], b = wall.points[(i + 1) % n];
            const float len = Vector2::Distance(a, b);
            float at = carry;
            while (at < len) {
                tyres.push_back(a + (b - a) * (at / len));
                at += tyreSpacing;
            }
            carry = at - len;
        }
    }
}

// Places the large things first and the scattered ones last, each tested against all that stand
// already. The choices come from Hash01() with a different tag for each question, so the same seed
// and layout give the same scene. MeasureTruckPaths() must have run, or Clear() would let things
// stand in a truck's way.
void GroundPainter::PlaceDecor() {
    decor.clear();
    const GeneratorSettings& settings = generator.Settings();
    const TrackLayout& layout = generator.Layout();
    const float wallAt = generator.CorridorHalfWidth();
    const std::uint32_t seed = settings.seed;
    // Any theme other than "grass" is decorated as sand.
    const bool grass = settings.theme == "grass";
    const LayoutRoute& main = layout.Route(0);
    auto boxClear = [&](Vector2 c, float angle, Vector2 half) {
        // The box's corners, edge midpoints and centre, each with a little room.
        for (int i = -2; i <= 2; ++i)
            for (int j = -1; j <= 1; ++j) {
                // Five points along the box by three across, fifteen in all, turned into world
                // axes.
                const Vector2 q = c + Rotate({half.x * i * 0.5f, half.y * static_cast<float>(j)}, angle);
                if (!Clear(q, 0.6f)) return false;
            }
        // Clear() tested single points, between which a small object could slip through. Here the
        // circle round the whole box is compared with each decoration.
        for (const Decor& o : decor)
            if (Vector2::Distance(o.centre, c) < o.radius + std::hypot(half.x, half.y) + 0.5f) return false;
        return true;
    };
    auto boxDecor = [&](DecorKind kind, Vector2 c, float angle, Vector2 half, std::uint32_t s) {
        // The radius is half the diagonal, so code that treats a decoration as a circle covers the
        // box's corners too.
        decor.push_back({kind, c, std::hypot(half.x, half.y), angle, half, s});
    };
    auto left = [](Vector2 d) { return Vector2{-d.y, d.x}; };

    // A grandstand beside the start straight, on whichever side has room.
    {
        // 26 m along, or the middle of the first straight if that comes sooner: a 40 m straight
        // puts the stand at 20 m.
        const float s = std::min(
            26.0f, main.straights.empty() ? 26.0f : (main.straights[0].to - main.straights[0].from) * 0.5f);
        const Vector2 dir = layout.DirectionAt(0, s);
        const Vector2 half{13.0f, 2.8f};
        const float angle = std::atan2(dir.y, dir.x);
        for (float side : {1.0f, -1.0f}) {
            const Vector2 c = layout.PositionAt(0, s) + left(dir) * (side * (wallAt + 1.8f + half.y));
            if (boxClear(c, angle, half)) {
                // The front of the stand is its local -y side. Beside the road's left edge that
                // already faces the road; on the right the box is turned by half a circle so that
                // it does again.
                boxDecor(DecorKind::Grandstand, c, side > 0 ? angle : angle + std::numbers::pi_v<float>, half,
                         seed ^ 0x57a2u);
                break;
            }
        }
    }
    // Buildings by some of the straights, barrier blocks where a straight runs into a corner.
    for (std::size_t k = 0; k < main.straights.size(); ++k) {
        const StraightSpan& span = main.straights[k];
        const float length = span.to - span.from;
        const auto sk = static_cast<std::uint32_t>(k);
        // The first straight is left to the grandstand; of the others, those of 24 m or more get a
        // building in about 70 % of cases.
        if (length >= 24.0f && k > 0 && Hash01(sk, 1, seed) < 0.7f) {
            const float s = (span.from + span.to) * 0.5f;
            const Vector2 dir = layout.DirectionAt(0, s);
            const Vector2 half{4.0f + 2.5f * Hash01(sk, 2, seed), 2.6f + 1.2f * Hash01(sk, 3, seed)};
            const float side = Hash01(sk, 4, seed) < 0.5f ? 1.0f : -1.0f;
            // The drawn side is tried first, the opposite one if it has no room.
            for (float sd : {side, -side}) {
                const Vector2 c = layout.PositionAt(0, s) + left(dir) * (sd * (wallAt + 3.0f + half.y));
                if (boxClear(c, std::atan2(dir.y, dir.x), half)) {
                    boxDecor(DecorKind::Building, c, std::atan2(dir.y, dir.x), half, Hash(sk, 5, seed));
                    break;
                }
            }
        }
        if (length >= 16.0f) {
            // The blocks stand 8 m before the end of the straight. The direction 6 m past the end
            // shows which way the corner turns.
            const float s = span.to - 8.0f;
            const Vector2 dir = layout.DirectionAt(0, s);
            const Vector2 after = layout.DirectionAt(0, span.to + 6.0f);
            // Outside the corner that follows: a left turn's outside is on the right.
            const float outer = Vector2::Cross(dir, after) > 0.0f ? -1.0f : 1.0f;
            const Vector2 half{5.0f, 0.32f};
            const Vector2 c = layout.PositionAt(0, s) + left(dir) * (outer * (wallAt + 1.3f));
            if (boxClear(c, std::atan2(dir.y, dir.x), half))
                boxDecor(DecorKind::Blocks, c, std::atan2(dir.y, dir.x), half, Hash(sk, 6, seed));
        }
    }
    // Tyre stacks on the outside of the tight corners.
    for (float s = 0.0f; s < main.length; s += 3.0f) {
        // Skips anything gentler than a 12 m radius.
        if (layout.CurvatureAt(0, s) < 1.0f / 12.0f) continue;
        // s advances by 3 m, so the key goes up in twelves and no two places share one. The tags 7
        // to 10 keep these draws apart from those of the straights, which use 1 to 6.
        const auto key = static_cast<std::uint32_t>(s * 4.0f);
        if (Hash01(key, 7, seed) > 0.35f) continue;
        const Vector2 dir = layout.DirectionAt(0, s);
        const Vector2 after = layout.DirectionAt(0, s + 1.0f);
        const float outer = Vector2::Cross(dir, after) > 0.0f ? -1.0f : 1.0f;
        const Vector2 c =
            layout.PositionAt(0, s) + left(dir) * (outer * (wallAt + 1.8f + Hash01(key, 8, seed)));
        if (Clear(c, 0.8f))
            decor.push_back(
                {DecorKind::TyreStack, c, 0.75f, Hash01(key, 9, seed) * 6.283f, {}, Hash(key, 10, seed)});
    }
    // Rocks, bushes and trees scattered near the road, where a player sees them.
    const Vector2 origin = generator.PictureOrigin();
    const float ppu = settings.pixelsPerUnit;
    const float step = 4.5f;
    for (int gy = 0; gy * step < height / ppu; ++gy) {
        for (int gx = 0; gx * step < width / ppu; ++gx) {
            const auto ux = static_cast<std::uint32_t>(gx), uy = static_cast<std::uint32_t>(gy);
            // One candidate in each 4.5 m square at a random spot within it: irregular to the eye,
            // yet without the clumps and bare patches of free scattering.
            const Vector2 c{origin.x + (gx + Hash01(ux, uy, seed ^ 0x11u)) * step,
                            origin.y - (gy + Hash01(ux, uy, seed ^ 0x22u)) * step};
            const float d = FieldDistanceAt(c);
            // Close to the barrier, where the detail artwork is painted anyway.
            if (d > wallAt + 4.5f) continue;
            // The roll picks the kind and a separate draw the size, so the two are unrelated.
            const float roll = Hash01(ux, uy, seed ^ 0x33u);
            const float size = Hash01(ux, uy, seed ^ 0x44u);
            DecorKind kind;
            float radius;
            if (grass) {
                // The ranges are tested in order. A roll of 0.34 makes a tree if the spot lies
                // more than 3 m beyond the wall; closer in that test fails and the next one makes
                // it a rock. From 0.44 up the square stays empty.
                if (roll < 0.30f) {
                    kind = DecorKind::Bush;
                    radius = 0.35f + 0.4f * size;
                } else if (roll < 0.38f && d > wallAt + 3.0f) {
                    kind = DecorKind::Tree;
                    radius = 1.6f + 1.0f * size;
                } else if (roll < 0.44f) {
                    kind = DecorKind::Rock;
                    radius = 0.4f + 0.6f * size;
                } else {
                    continue;
                }
            } else {
                if (roll < 0.16f) {
                    kind = DecorKind::Rock;
                    // Squaring favours small rocks: a middling draw of 0.5 gives a radius of 0.70
                    // m, not 0.95.
                    radius = 0.45f + 1.0f * size * size;
                } else if (roll < 0.36f) {
                    kind = DecorKind::Bush;
                    radius = 0.4f + 0.45f * size;
                } else {
                    continue;
                }
            }
            if (Clear(c, radius))
                decor.push_back(
                    {kind, c, radius, Hash01(ux, uy, seed ^ 0x55u) * 6.283f, {}, Hash(ux, uy, seed ^ 0x66u)});
        }
    }
}

// Sorts tyres and decorations into a coarse grid, each listed in all cells it can touch. Art()
// then needs to look at a single cell per point, whatever the number of objects. The lists hold
// indices, so tyres and decor must not be reordered afterwards.
void GroundPainter::Bucket() {
    const float ppu = generator.Settings().pixelsPerUnit;
    const Vector2 origin = generator.PictureOrigin();
    // One cell more than the rounded-up size leaves room for positions right on the far edge.
    hashWidth = static_cast<int>(std::ceil(width / ppu / hashCell)) + 1;
    hashHeight = static_cast<int>(std::ceil(height / ppu / hashCell)) + 1;
    tyreHash.assign(static_cast<std::size_t>(hashWidth * hashHeight), {});
    decorHash.assign(static_cast<std::size_t>(hashWidth * hashHeight), {});
    auto add = [&](std::vector<std::vector<std::uint32_t>>& hash, Vector2 c, float reach,
                   std::uint32_t index) {
        const int x0 = std::max(0, static_cast<int>(std::floor((c.x - reach - origin.x) / hashCell)));
        const int x1 =
            std::min(hashWidth - 1, static_cast<int>(std::floor((c.x + reach - origin.x) / hashCell)));
        const int y0 = std::max(0, static_cast<int>(std::floor((origin.y - c.y - reach) / hashCell)));
        const int y1 =
            std::min(hashHeight - 1, static_cast<int>(std::floor((origin.y - c.y + reach) / hashCell)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) hash[static_cast<std::size_t>(y * hashWidth + x)].push_back(index);
    };
    for (std::size_t i = 0; i < tyres.size(); ++i)
        add(tyreHash, tyres[i], tyreRadius + 0.2f, static_cast<std::uint32_t>(i));
    // The reach goes beyond the radius, as lumpy outlines and shadows do. Too small a reach would
    // cut them off along the cell borders. ChooseCells() uses the same figure, so these objects
    // also lie in detail cells.
    for (std::size_t i = 0; i < decor.size(); ++i)
        add(decorHash, decor[i].centre, decor[i].radius * 1.35f + 1.2f, static_cast<std::uint32_t>(i));
}

// Decides where fine artwork is painted and where it is kept. It marks the cells near the
// corridor, the truck paths and the decorations, joins neighbours into strips, packs the strips on
// shelves and lastly allocates the pages. PaintCell() and AddArtwork() both rely on the positions
// found here.
void GroundPainter::ChooseCells() {
    const GeneratorSettings& settings = generator.Settings();
    const CorridorField& field = generator.Field();
    const float ppu = settings.pixelsPerUnit;
    const Vector2 origin = generator.PictureOrigin();
    const float wallAt = generator.CorridorHalfWidth();
    // Rounds up, so a partly filled last column or row counts: a width of 100 pixels in cells of
    // 32 makes 4.
    const int nx = (width + cellPixels - 1) / cellPixels, ny = (height + cellPixels - 1) / cellPixels;
    cellColumns = nx;
    cellRows = ny;
    std::vector<char>& used = cellUsed;
    used.assign(static_cast<std::size_t>(nx * ny), 0);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            const std::size_t i = field.Index(px, py);
            // One pixel near enough marks its whole cell. The margins past the wall and the truck
            // lane keep their edges off the border of the fine artwork.
            if (field.Distance(i) <= wallAt + 0.9f || truckDistance[i] <= truckPathHalfWidth + 0.5f)
                used[static_cast<std::size_t>((py / cellPixels) * nx + px / cellPixels)] = 1;
        }
    const float cellMetres = cellPixels / ppu;
    for (const Decor& o : decor) {
        const float reach = o.radius * 1.35f + 1.2f;
        const int x0 = std::max(0, static_cast<int>((o.centre.x - reach - origin.x) / cellMetres));
        const int x1 = std::min(nx - 1, static_cast<int>((o.centre.x + reach - origin.x) / cellMetres));
        const int y0 = std::max(0, static_cast<int>((origin.y - o.centre.y - reach) / cellMetres));
        const int y1 = std::min(ny - 1, static_cast<int>((origin.y - o.centre.y + reach) / cellMetres));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) used[static_cast<std::size_t>(y * nx + x)] = 1;
    }
    // Strips: runs of neighbouring cells in a row.
    cells.clear();
    for (int y = 0; y < ny; ++y) {
        for (int x = 0; x < nx;) {
            if (!used[static_cast<std::size_t>(y * nx + x)]) {
                ++x;
                continue;
            }
            // maxRun bounds the strip, which with its border has to fit across a page.
            int run = 1;
            while (x + run < nx && run < maxRun && used[static_cast<std::size_t>(y * nx + x + run)]) ++run;
            // Strips on the right and bottom edges are cut to the picture. The page and atlas
            // position are filled in once packing has found a place.
            cells.push_back({x * cellPixels, y * cellPixels,
                             std::min(run * cellPixels, width - x * cellPixels),
                             std::min(cellPixels, height - y * cellPixels), 0, 0, 0});
            x += run;
        }
    }
    // Packed widest first, each into the first shelf with room (every shelf is one cell high).
    std::vector<std::size_t> order(cells.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indices, leaving cells in reading order. Being stable, it keeps strips of equal width
    // in that order too, so the packing is the same on each run.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return cells[a].w > cells[b].w; });
    struct Shelf {
        int page, y, used;
    };
    std::vector<Shelf> shelves;
    // The 2 is a border of one texel on either side, which PaintCell() fills with what really lies
    // next to the cell.
    const int shelfHeight = cellPixels * detailFactor + 2;
    const int shelvesPerPage = pageSize / shelfHeight;
    pages.clear();
    for (std::size_t i : order) {
        Cell& c = cells[i];
        const int w = c.w * detailFactor + 2;
        Shelf* shelf = nullptr;
        for (Shelf& s : shelves)
            if (s.used + w <= pageSize) {
                shelf = &s;
                break;
            }
        if (shelf == nullptr) {
            const int index = static_cast<int>(shelves.size());
            if (index % shelvesPerPage == 0) pages.emplace_back();
            // Shelves are numbered through all pages: with 3 to a page, shelf 7 is the second one
            // on page 2, counting pages from 0.
            shelves.push_back({index / shelvesPerPage, (index % shelvesPerPage) * shelfHeight, 0});
            // Taken after push_back(), which may move the shelves and leave older pointers
            // dangling.
            shelf = &shelves.back();
        }
        c.page = shelf->page;
        c.atlasX = shelf->used;
        c.atlasY = shelf->y;
        shelf->used += w;
        Page& page = pages[static_cast<std::size_t>(c.page)];
        // A page grows just to the extent in use.
        page.width = std::max(page.width, shelf->used);
        page.height = std::max(page.height, shelf->y + shelfHeight);
    }
    // Allocated once all strips are placed: rows are addressed by page.width, so it must not
    // change after the first texel is written.
    for (Page& page : pages)
        page.rgb.assign(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height) * 3, 0);
}

// ---------------------------------------------------------------------------------------------
// Colours

Rgb GroundPainter::Surroundings(Vector2 p, float texel) const {
    const GeneratorSettings& settings = generator.Settings();
    const std::uint32_t seed = settings.seed;
    const bool grass = settings.theme == "grass";
    const platform::Color plain = generator.Surroundings();
    // The base is the plain ground colour itself, and the patterns are brightness laid over it, so
    // fading them out at the picture's edge leads back to that colour.
    const Rgb base{plain.r * 255.0f, plain.g * 255.0f, plain.b * 255.0f};
    Rgb c;
    if (grass) {
        // Meadow: broad light and dark patches, clover, and blades in the grain.
        const float patches =
            ValueNoise(p, 16.0f, seed ^ 0x1234u) * 10.0f + ValueNoise(p, 4.0f, seed ^ 0x77u) * 6.0f;
        c = Shade(base, patches + ValueNoise(p, 0.9f, seed ^ 0x78u) * 4.0f);
        c.g += Grain(p, texel, seed ^ 0x51u) * 5.0f;
        // Two noises add up to at most 1.6, and just the peaks above 0.82 show, which leaves
        // separate patches with soft borders.
        const float clover = ValueNoise(p, 2.2f, seed ^ 0x9e37u) + ValueNoise(p, 9.0f, seed ^ 0x4242u) * 0.6f;
        c = Mix(c, Rgb{72, 110, 50}, Smooth(0.82f, 1.0f, clover) * 0.85f);
    } else {
        // Sand: dunes, ripples across the wind, and dry scrub in patches.
        const float dunes =
            ValueNoise(p, 18.0f, seed ^ 0x1234u) * 12.0f + ValueNoise(p, 3.5f, seed ^ 0x77u) * 5.0f;
        // The crests run about 2.8 m apart; noise added to the phase makes them wander instead of
        // lying ruler-straight.
        const float ripples =
            std::sin((p.x * 0.8f + p.y * 0.5f) * 2.4f + ValueNoise(p, 5.0f, seed ^ 0x79u) * 4.0f);
        c = Shade(base, dunes + ripples * 2.5f + Grain(p, texel, seed ^ 0x51u) * 3.5f);
        const float scrub = ValueNoise(p, 2.5f, seed ^ 0x9e37u) + ValueNoise(p, 11.0f, seed ^ 0x4242u) * 0.6f;
        c = Mix(c, Rgb{150, 138, 90}, Smooth(0.80f, 1.0f, scrub) * 0.7f);
    }
    // Towards the picture's edge the ground settles into the plain colour the cameras clear to,
    // so the picture ends without a seam.
    const float ppu = settings.pixelsPerUnit;
    const Vector2 origin = generator.PictureOrigin();
    const float w = width / ppu, h = height / ppu;
    // Distance to the nearest side of the picture. Outside it is negative, which the clamp below
    // turns into the plain colour.
    const float edge = std::min(std::min(p.x - origin.x, origin.y - p.y),
                                std::min(origin.x + w - p.x, p.y - (origin.y - h)));
    const float fade = std::clamp(edge / fadeWidth, 0.0f, 1.0f);
    return Mix(base, c, fade * fade * (3.0f - 2.0f * fade));
}

Rgb GroundPainter::Road(Vector2 p, const Place& at, float texel) const {
    const GeneratorSettings& settings = generator.Settings();
    const std::uint32_t seed = settings.seed;
    const float half = settings.roadWidth * 0.5f;
    const float length = generator.Layout().Route(0).length;
    // Asphalt: patches of wear, fine aggregate, a lighter chip here and there.
    Rgb c = Shade({92, 97, 117}, ValueNoise(p, 9.0f, seed) * 5.0f + ValueNoise(p, 1.3f, seed ^ 0x31u) * 3.0f +
                                     Grain(p, texel, seed ^ 0x32u) * 4.0f);
    if (Hash01(static_cast<std::uint32_t>(std::floor(p.x / 0.12f)),
               static_cast<std::uint32_t>(std::floor(p.y / 0.12f)), seed ^ 0x33u) > 0.96f)
        c = Shade(c, 12.0f);
    // Distance inwards from the road's edge: 0 on the edge, half in the middle, negative outside.
    const float edge = half - at.d;
    // The racing line darkened by rubber, the edges by dust.
    c = Shade(c, -5.0f * (1.0f - Smooth(0.0f, 0.9f, edge)) -
                     4.0f * (1.0f - Smooth(1.0f, 3.0f, std::fabs(at.lateral))));
    // Bends tighter than a 70 m radius get kerbs, the rest a plain white line.
    const bool bend = generator.Layout().CurvatureAt(at.route, at.arc) > 1.0f / 70.0f;
    if (bend) {
        // Kerbs on the bends: 0.75 m stripes of red and white, a shadowed lip at the road's edge.
        // Stripes are measured along the kerb itself (its middle, 0.5 m in from the road's edge):
        // a line l metres left of the centre line has run arc - l * (the angle turned so far), so
        // they are shorter on the inside of a bend, longer on the outside, square across the kerb.
        const float kerbLateral = (at.lateral >= 0.0f ? 1.0f : -1.0f) * (half - 0.5f);
        // On a left bend of 10 m radius, 10 m of arc turns the road by 1 radian. A kerb 4 m to the
        // left has then run 10 - 4 = 6 m, which makes 8 stripes.
        const float u = (at.arc - kerbLateral * TurningAt(at.route, at.arc)) / 0.75f;
        const float f = u - std::floor(u);
        const bool red = static_cast<int>(std::floor(u)) % 2 == 0;
        const float toBoundary = std::min(f, 1.0f - f) * 0.75f;
        const Rgb redC{198, 50, 62}, whiteC{234, 236, 248};
        // Right on a stripe's boundary the cover is 0.5, an even mix of both colours; from half a
        // texel inside, the stripe has its own colour alone.
        Rgb kerb = Mix(red ? whiteC : redC, red ? redC : whiteC, Cover(-toBoundary, texel));
        kerb = Shade(kerb, -26.0f * (1.0f - Smooth(0.0f, 0.18f, edge)) + 8.0f * Smooth(0.6f, 0.95f, edge));
        // The kerb takes up the outer metre of the road.
        c = Mix(c, kerb, Cover(edge - 1.0f, texel));
    } else {
        c = Mix(c, Rgb{224, 228, 240}, Cover(std::fabs(edge - 0.4f) - 0.15f, texel));
    }
    // Finer features are sampled 4 x 4 inside the texel: the start line's checks and the grid slots.
    auto coverage = [&](auto inside) {
        // Counts how many of 16 evenly spread points satisfy the test, for shapes that have no
        // handy signed distance.
        int n = 0;
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                n += inside(p + Vector2{(static_cast<float>(i) - 1.5f) * texel * 0.25f,
                                        (static_cast<float>(j) - 1.5f) * texel * 0.25f})
                         ? 1
                         : 0;
        return static_cast<float>(n) / 16.0f;
    };
    // Signed distance past the start line, taken the short way round. On a 500 m lap with the line
    // at 10 m, arc 495 first gives 485, then -15. The length is that of route 0, hence the route
    // test below.
    float fromLine = std::fmod(at.arc - generator.StartLineArc() + length, length);
    if (fromLine > length * 0.5f) fromLine -= length;
    if (at.route == 0 && std::fabs(fromLine) < 1.0f + texel) {
        // Two rows of 1 m checks across the road; the point's offset from this texel's centre is
        // taken along and across the road.
        const Vector2 dir = generator.Layout().DirectionAt(0, at.arc);
        const Vector2 leftDir{-dir.y, dir.x};
        int dark = 0, light = 0;
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                const Vector2 o{(static_cast<float>(i) - 1.5f) * texel * 0.25f,
                                (static_cast<float>(j) - 1.5f) * texel * 0.25f};
                const float along = fromLine + Vector2::Dot(o, dir);
                const float across = at.lateral + Vector2::Dot(o, leftDir);
                if (std::fabs(along) >= 1.0f) continue;
                // The check's number across the road, shifted by one in the row past the line so
                // that the two rows alternate.
                const int k = static_cast<int>(std::floor(across + 100.0f)) + (along < 0.0f ? 0 : 1);
                (k % 2 == 0 ? light : dark) += 1;
            }
        const Rgb lightC{236, 240, 255}, darkC{28, 30, 46};
        // Samples beyond the two rows were skipped, so n / 16 is how much of the texel the pattern
        // covers and dark / n its shade.
        const float n = static_cast<float>(light + dark);
        if (n > 0) c = Mix(c, Mix(lightC, darkC, static_cast<float>(dark) / n), n / 16.0f);
    }
    // Where a truck crosses, two painted lines mark its lane across the road.
    const float truckAt = TruckDistanceAt(p);
    if (truckAt < truckPathHalfWidth + 1.0f)
        c = Mix(c, Rgb{236, 240, 255},
                Cover(std::fabs(truckAt - (truckPathHalfWidth - 0.175f)) - 0.175f, texel));
    // Grid slots: a painted bracket in front of and beside each starting car.
    for (const scenes::TrackPose& slot : generator.Track().startingPositions) {
        // The bracket's furthest corner is about 3 m from the slot's centre, so this cheap test
        // saves the sampling nearly everywhere.
        if (Vector2::Distance(slot.position, p) > 4.0f) continue;
        const scenes::TrackBox box{slot.position, {2.6f, 5.0f}, slot.angle};
        const float slotCover = coverage([&](Vector2 q) {
            const Vector2 l = scenes::TrackGeometry::ToLocal(box, q);
            // The outer rectangle; the next test leaves just a 0.2 m band along its two sides and
            // the front. The back stays open.
            const bool inside = std::fabs(l.x) <= 1.4f && l.y <= 2.7f && l.y >= -2.5f;
            const bool onLine = std::fabs(l.x) >= 1.2f || l.y >= 2.5f;
            return inside && onLine;
        });
        c = Mix(c, Rgb{236, 240, 255}, slotCover);
    }
    return c;
}

namespace {

// Signed distance from offset v (from the decoration's centre) to its outline.
float DecorSd(const GroundPainter::Decor& o, Vector2 v) {
    // Gives the one outline that both DecorColour() and DecorShadow() use, so a shadow has the
    // shape of its object. For the lumpy and leafy kinds it measures along the ray from the
    // centre, which is close enough for blending an edge.
    switch (o.kind) {
    case DecorKind::Rock:
    case DecorKind::Tree: {
        const float r = std::hypot(v.x, v.y);
        // The very centre has no direction, so any fixed one will do.
        const Vector2 dir = r > 1e-5f ? v * (1.0f / r) : Vector2{1.0f, 0.0f};
        // The noise is read along a circle, so the outline closes without a step after a full
        // turn. The seed moves the circle elsewhere in the noise, which gives each object its own
        // shape.
        const Vector2 key =
            dir * 1.6f + Vector2{static_cast<float>(o.seed % 97u), static_cast<float>(o.seed % 89u)};
        const float lumps = o.kind == DecorKind::Rock ? 0.25f : 0.12f;
        return r - o.radius * (1.0f + lumps * ValueNoise(key, 1.0f, o.seed));
    }
    case DecorKind::Bush: {
        const float r = std::hypot(v.x, v.y);
        const float blades = static_cast<float>(7u + o.seed % 4u);
        // The absolute cosine has as many peaks per turn as there are blades, 7 to 10. Even with
        // an odd number it meets itself after a full turn, as the sign is dropped.
        const float c = std::fabs(std::cos(std::atan2(v.y, v.x) * blades * 0.5f + o.angle));
        // The outline runs between 45 % of the radius in the notches and all of it at the tips.
        return r - o.radius * (0.45f + 0.55f * c * c);
    }
    case DecorKind::TyreStack: {
        float best = 1e9f;
        for (int i = 0; i < 3; ++i) {
            // Three tyres a third of a turn apart. Their centres lie 0.64 m from one another, so
            // tyres of 0.31 m radius just clear each other. DecorColour() repeats these numbers to
            // find the tyre under a point; the two must be changed together.
            const float a = o.angle + static_cast<float>(i) * 2.0944f;
            const Vector2 c{std::cos(a) * 0.37f, std::sin(a) * 0.37f};
            best = std::min(best, Vector2::Distance(v, c) - 0.31f);
        }
        return best;
    }
    case DecorKind::Blocks:
    case DecorKind::Building:
    case DecorKind::Grandstand: return BoxSd(Rotate(v, -o.angle), o.size);
    }
    return 1e9f;
}

// Height in metres, used just to shift the shadow: a building's 1.4 moves its shadow by about 1 m
// to the right and 1 m down.
float DecorHeight(const GroundPainter::Decor& o) {
    switch (o.kind) {
    case DecorKind::Rock: return 0.35f * o.radius + 0.1f;
    case DecorKind::Bush: return 0.25f;
    case DecorKind::Tree: return 0.7f * o.radius;
    case DecorKind::TyreStack: return 0.35f;
    case DecorKind::Blocks: return 0.35f;
    case DecorKind::Building: return 1.4f;
    case DecorKind::Grandstand: return 1.8f;
    }
    return 0.0f;
}

} // namespace

float GroundPainter::DecorShadow(const Decor& o, Vector2 p, float texel) const {
    // Moving the point back against the shadow's direction and testing the object's own outline is
    // the same as testing a shifted copy of it.
    const Vector2 v = p - o.centre - kShadowDir * DecorHeight(o);
    // Shadows blend over at least 0.18 m, so they stay soft even in the fine artwork.
    return Cover(DecorSd(o, v), std::max(texel, 0.18f));
}

// Returns the colour and, through cover, how much of the texel the object fills. With a cover of 0
// the colour means nothing, so the caller has to test cover before mixing.
Rgb GroundPainter::DecorColour(const Decor& o, Vector2 p, float texel, float* cover) const {
    const bool grass = generator.Settings().theme == "grass";
    const Vector2 v = p - o.centre;
    const float sd = DecorSd(o, v);
    *cover = Cover(sd, texel);
    if (*cover <= 0.0f) return {};
    // A darker rim along every outline, so shapes read against the ground.
    const float rim = 1.0f - Smooth(0.0f, 0.12f, -sd);
    switch (o.kind) {
    case DecorKind::Rock: {
        const Rgb stone = grass ? Rgb{132, 130, 122} : Rgb{170, 130, 96};
        // The dome is a tenth wider than the rock, so its outline does not fall into the darkest
        // part of the shading.
        Rgb c = Dome(stone, v, o.radius * 1.1f);
        c = Shade(c, ValueNoise(p, 0.35f, o.seed) * 9.0f - 14.0f * rim);
        return c;
    }
    case DecorKind::Bush: {
        const Rgb leaf = grass ? Rgb{58, 100, 40} : Rgb{120, 114, 62};
        const float r = std::hypot(v.x, v.y) / o.radius;
        // Darker at the heart, 0.72 of the leaf colour, rising to 1.10 at the tips.
        Rgb c = Scale(leaf, 0.72f + 0.38f * r);
        return Shade(c, ValueNoise(p, 0.18f, o.seed) * 10.0f - 10.0f * rim);
    }
    case DecorKind::Tree: {
        Rgb c = Dome({62, 108, 46}, v, o.radius * 1.1f);
        c = Shade(c, ValueNoise(p, 0.7f, o.seed) * 16.0f + ValueNoise(p, 0.25f, o.seed ^ 1u) * 6.0f -
                         16.0f * rim);
        return c;
    }
    case DecorKind::TyreStack: {
        // Three tyres; the one under p is lit as a ring, painted or plain.
        int nearest = 0;
        // Looks for the nearest of the three centres, laid out as in DecorSd(), and shades the
        // point as part of that tyre.
        float best = 1e9f;
        Vector2 centre;
        for (int i = 0; i < 3; ++i) {
            const float a = o.angle + static_cast<float>(i) * 2.0944f;
            const Vector2 c{std::cos(a) * 0.37f, std::sin(a) * 0.37f};
            const float d = Vector2::Distance(v, c);
            if (d < best) {
                best = d;
                nearest = i;
                centre = c;
            }
        }
        const Rgb painted = grass ? Rgb{196, 52, 48} : Rgb{222, 214, 198};
        return TyreColour(v - centre, 0.31f,
                          (o.seed + static_cast<std::uint32_t>(nearest)) % 2 ? painted : Rgb{44, 44, 46},
                          texel);
    }
    case DecorKind::Blocks: {
        const Vector2 l = Rotate(v, -o.angle);
        // Counts blocks of 2 m from the left end; their parity gives the colour.
        const float u = (l.x + o.size.x) / 2.0f;
        const bool red = static_cast<int>(std::floor(u)) % 2 == 0;
        Rgb c = red ? Rgb{196, 44, 44} : Rgb{232, 232, 228};
        c = Shade(c, l.y * 18.0f - 22.0f * rim);
        // Distance to the nearest joint, turned back from blocks into metres.
        const float seam = std::min(u - std::floor(u), std::ceil(u) - u) * 2.0f;
        return Mix(c, Rgb{40, 38, 36}, Cover(seam - 0.03f, texel));
    }
    case DecorKind::Building: {
        // A pitched roof seen from above: the ridge along the long side, the half facing the light
        // brighter, rows of tiles, dark eaves.
        const Vector2 l = Rotate(v, -o.angle);
        const Rgb roof = grass ? Rgb{112, 116, 128} : Rgb{176, 94, 62};
        const Vector2 up = Rotate({0.0f, 1.0f}, o.angle);
        // How squarely this half of the roof faces the light. The two halves slope opposite ways,
        // so the sign flips at the ridge.
        const float facing = (l.y >= 0.0f ? 1.0f : -1.0f) * (up.x * kLightX + up.y * kLightY);
        Rgb c = Shade(roof, 16.0f * facing);
        // Rows are counted from the ridge outwards, which keeps them symmetrical on both halves.
        const float row = std::fabs(l.y) / 0.38f;
        c = Shade(c, -10.0f *
                         Cover(std::min(row - std::floor(row), std::ceil(row) - row) * 0.38f - 0.03f, texel));
        c = Mix(c, Shade(roof, 28.0f), Cover(std::fabs(l.y) - 0.1f, texel));
        c = Shade(c, ValueNoise(p, 0.6f, o.seed) * 5.0f - 34.0f * rim);
        return c;
    }
    case DecorKind::Grandstand: {
        // Rows of seats full of spectators, a roof over the back rows.
        const Vector2 l = Rotate(v, -o.angle);
        const float back = (l.y + o.size.y) / (2.0f * o.size.y); // 0 at the front (road side), 1 at the back
        if (back > 0.72f) {
            Rgb c =
                Shade({150, 156, 166}, (std::fmod(l.x + 100.0f, 1.6f) < 0.8f ? 6.0f : -6.0f) - 30.0f * rim);
            return c;
        }
        const float rowF = (l.y + o.size.y) / 0.9f;
        Rgb c = static_cast<int>(std::floor(rowF)) % 2 == 0 ? Rgb{70, 74, 86} : Rgb{86, 90, 104};
        // The seats form a grid of 0.34 by 0.45 m. The 100 added here keeps column numbers
        // positive and is taken off again when the seat's centre is computed.
        const auto cx = static_cast<std::int32_t>(std::floor((l.x + 100.0f) / 0.34f));
        const auto cy = static_cast<std::int32_t>(std::floor(rowF * 2.0f));
        const Vector2 seat{(static_cast<float>(cx) + 0.5f) * 0.34f - 100.0f,
                           (static_cast<float>(cy) + 0.5f) * 0.45f - o.size.y};
        const std::uint32_t h = Hash(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy), o.seed);
        // 170 of 256 values make a seat taken, about two in three. The shirt comes from higher
        // bits of the hash, so it does not depend on that test.
        if ((h & 0xffu) < 170u) {
            const Rgb shirts[] = {{220, 60, 50},   {240, 200, 60}, {60, 110, 210},
                                  {236, 236, 236}, {60, 170, 90},  {230, 120, 40}};
            const Rgb shirt = shirts[(h >> 8) % 6u];
            c = Mix(c, shirt, Cover(Vector2::Distance(l, seat) - 0.12f, texel));
        }
        return Shade(c, -26.0f * rim);
    }
    }
    return {};
}

// Gives the colour of a world point by painting from the bottom up, each layer mixed over the last
// by how much of the texel it covers. The order is what makes things overlap properly. at must
// describe p itself, and texel is the width in metres of the area to be sampled: it sets how sharp
// the edges are.
Rgb GroundPainter::Art(Vector2 p, const Place& at, float texel) const {
    const GeneratorSettings& settings = generator.Settings();
    const std::uint32_t seed = settings.seed;
    const bool grass = settings.theme == "grass";
    const float half = settings.roadWidth * 0.5f;
    const float wallAt = generator.CorridorHalfWidth();
    Rgb c = Surroundings(p, texel);
    // The truck's own track: packed ruts that show from afar where it will come through.
    const float truckAt = TruckDistanceAt(p);
    if (truckAt < truckPathHalfWidth + texel) {
        const Rgb ruts = grass ? Rgb{118, 108, 78} : Rgb{166, 134, 92};
        Rgb t =
            Shade(ruts, ValueNoise(p, 3.0f, seed ^ 0x7177u) * 5.0f + Grain(p, texel, seed ^ 0x52u) * 3.0f);
        // The distance to the path has no sign, so this one band appears on both sides of it: two
        // ruts 0.7 m wide.
        t = Mix(t, Shade(t, -14.0f), Cover(std::fabs(truckAt - truckPathHalfWidth * 0.55f) - 0.35f, texel));
        c = Mix(c, t, Cover(truckAt - truckPathHalfWidth, texel));
    }
    // The metre beyond the wall leaves room for the ragged edge, which wanders by up to 0.18 m,
    // and for the texel's own blend.
    if (at.d < wallAt + 1.0f) {
        // Packed dirt of the run-off, darker where cars cut across it near the road.
        const Rgb dirtBase = grass ? Rgb{128, 118, 84} : Rgb{172, 142, 100};
        Rgb dirt =
            Shade(dirtBase,
                  ValueNoise(p, 4.0f, seed ^ 0x99u) * 6.0f + ValueNoise(p, 0.8f, seed ^ 0x9au) * 4.0f +
                      Grain(p, texel, seed ^ 0x53u) * 4.0f - 6.0f * (1.0f - Smooth(half, half + 2.5f, at.d)));
        // The edge of the dirt is ragged, not ruled.
        const float ragged = ValueNoise(p, 0.7f, seed ^ 0x9bu) * 0.18f;
        c = Mix(c, dirt, Cover(at.d - wallAt + ragged, texel));
    }
    // Shadows of the tyres and decorations, then the things themselves.
    const float ppu = settings.pixelsPerUnit;
    (void)ppu;
    const Vector2 origin = generator.PictureOrigin();
    const int hx = static_cast<int>(std::floor((p.x - origin.x) / hashCell));
    const int hy = static_cast<int>(std::floor((origin.y - p.y) / hashCell));
    // Points off the picture have no bucket. The menu picture may ask for some, as its frame is
    // set by the caller.
    if (hx >= 0 && hy >= 0 && hx < hashWidth && hy < hashHeight) {
        const std::size_t bucket = static_cast<std::size_t>(hy * hashWidth + hx);
        // The strongest shadow counts, not the sum, so overlapping shadows do not darken one
        // another.
        float shadow = 0.0f;
        for (std::uint32_t i : tyreHash[bucket])
            shadow = std::max(shadow,
                              Cover(Vector2::Distance(p, tyres[i] + kShadowDir * 0.22f) - tyreRadius, 0.16f));
        for (std::uint32_t i : decorHash[bucket]) shadow = std::max(shadow, DecorShadow(decor[i], p, texel));
        // The ground is darkened before any object is drawn, so shadows fall on the ground but not
        // on the tyres and decorations.
        c = Scale(c, 1.0f - 0.38f * shadow);
        for (std::uint32_t i : tyreHash[bucket]) {
            const Vector2 v = p - tyres[i];
            const float cover = Cover(std::hypot(v.x, v.y) - tyreRadius, texel);
            if (cover <= 0.0f) continue;
            // Tyres in threes, plain rubber and painted.
            const bool painted = (i / 3u) % 2u == 1u;
            const Rgb body = painted ? (grass ? Rgb{200, 54, 50} : Rgb{226, 218, 200}) : Rgb{46, 46, 48};
            // Blended by cover, so a tyre's rim mixes with whatever is already there, be it ground
            // or the tyre before it.
            c = Mix(c, TyreColour(v, tyreRadius, body, texel), cover);
        }
        for (std::uint32_t i : decorHash[bucket]) {
            float cover = 0.0f;
            const Rgb d = DecorColour(decor[i], p, texel, &cover);
            if (cover > 0.0f) c = Mix(c, d, cover);
        }
    }
    // The road comes last and hides what reaches over it, shadows included. Road() is the
    // costliest layer, so it is called just where some of it shows.
    if (at.d < half + texel) c = Mix(c, Road(p, at, texel), Cover(at.d - half, texel));
    return c;
}

// ---------------------------------------------------------------------------------------------
// Painting

bool GroundPainter::Covered(int px, int py) const {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = px + dx, y = py + dy;
            // A neighbour off the picture counts as uncovered, so border pixels off the road get
            // real artwork rather than the flat colour.
            if (x < 0 || y < 0 || x >= width || y >= height) return false;
            if (!cellUsed[static_cast<std::size_t>((y / cellPixels) * cellColumns + x / cellPixels)])
                return false;
        }
    return true;
}

void GroundPainter::Colour(int px, int py) {
    const GeneratorSettings& settings = generator.Settings();
    const CorridorField& field = generator.Field();
    const std::size_t i = field.Index(px, py);
    const float half = settings.roadWidth * 0.5f;
    const bool road = field.Distance(i) <= half;
    // Each call writes just its own three bytes, so rows can be painted on different threads
    // without a lock.
    std::uint8_t* out = &rgb[i * 3];
    // Under the detail artwork (road pixels always are) the surface is never seen: flat asphalt
    // with blue above green for the road reader, flat dirt elsewhere. Only where the surface shows,
    // or a filter reads it beside what shows, is it painted.
    if (road || Covered(px, py)) {
        const Rgb flat = road ? Rgb{94, 100, 128} : Rgb{150, 128, 96};
        out[0] = Byte(flat.r);
        out[1] = Byte(flat.g);
        out[2] = Byte(flat.b);
        return;
    }
    // The field was measured at exactly this pixel's centre, so its values are taken as they are,
    // without the search in PlaceAt().
    Place at;
    at.d = field.Distance(i);
    at.lateral = field.Lateral(i);
    at.arc = field.Arc(i);
    at.route = field.RouteOf(i);
    const Rgb c = Art(field.PixelCentre(px, py), at, 1.0f / settings.pixelsPerUnit);
    out[0] = Byte(c.r);
    out[1] = Byte(c.g);
    out[2] = Byte(c.b);
    // Off the road green stays at or above blue, whatever the artwork blends in.
    if (out[2] > out[1]) out[2] = out[1];
}

// Paints one strip into its place on the atlas page. Strips do not overlap there, borders
// included, so several threads can work on the same page at once.
void GroundPainter::PaintCell(const Cell& cell) {
    const GeneratorSettings& settings = generator.Settings();
    const float dppu = settings.pixelsPerUnit * detailFactor;
    const float texel = 1.0f / dppu;
    const Vector2 origin = generator.PictureOrigin();
    Page& page = pages[static_cast<std::size_t>(cell.page)];
    const int w = cell.w * detailFactor, h = cell.h * detailFactor;
    // One texel of real surroundings round the cell, for the filter to read at its edges.
    for (int ty = -1; ty <= h; ++ty) {
        for (int tx = -1; tx <= w; ++tx) {
            // The position is counted from the picture's origin, not the cell's, so neighbouring
            // strips sample one common grid and match along their edges.
            const Vector2 p{origin.x + (static_cast<float>(cell.x * detailFactor + tx) + 0.5f) * texel,
                            origin.y - (static_cast<float>(cell.y * detailFactor + ty) + 0.5f) * texel};
            const Rgb c = Art(p, PlaceAt(p), texel);
            // The 1 makes room for the border: tx = -1 lands on the strip's first column in the
            // atlas.
            const int x = cell.atlasX + 1 + tx, y = cell.atlasY + 1 + ty;
            std::uint8_t* out =
                &page.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(page.width) +
                           static_cast<std::size_t>(x)) *
                          3];
            out[0] = Byte(c.r);
            out[1] = Byte(c.g);
            out[2] = Byte(c.b);
        }
    }
}

// Runs the whole painting. The order of the preparing steps matters: decorations keep clear of the
// truck paths, the buckets need the tyres and decorations, and the cells need the truck distances
// and decorations. From the moment the threads start, all these tables are just read.
void GroundPainter::Paint() {
    rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
    MeasureTurning();
    MeasureTruckPaths();
    PlaceTyres();
    PlaceDecor();
    Bucket();
    ChooseCells();
    // Rows of the surface and detail cells are independent of one another: painted on a few
    // threads, the same pixels whatever the order.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::atomic<int> next{0};
    const int jobs = height + static_cast<int>(cells.size());
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            // The shared counter hands out each job once. The first height jobs are rows, the rest
            // cells: with a height of 1000, job 1003 is cell 3. Threads that draw quick jobs
            // simply take more of them.
            for (int job = next++; job < jobs; job = next++) {
                if (job < height) {
                    for (int px = 0; px < width; ++px) Colour(px, job);
                } else {
                    PaintCell(cells[static_cast<std::size_t>(job - height)]);
                }
            }
        });
    // The threads hold references to next and jobs, and the saving methods read what they paint,
    // so all must have finished before this returns.
    for (std::thread& t : pool) t.join();
}

// Path of an atlas page relative to the assets folder. AddArtwork() writes it into the track and
// SaveTiles() saves under it, so sharing it keeps the two in step.
std::string GroundPainter::PagePath(int page) const {
    std::string path = "sprites/tracks/";
    path += generator.Settings().id;
    path += "_detail_";
    path += std::to_string(page);
    path += ".png";
    return path;
}

// Adds one sprite for each strip, cut from its atlas page. It appends to what track.ground holds,
// so a second call would add all of them again.
void GroundPainter::AddArtwork(scenes::TrackData& track) const {
    const float ppu = generator.Settings().pixelsPerUnit;
    const Vector2 origin = generator.PictureOrigin();
    for (const Cell& c : cells) {
        const Page& page = pages[static_cast<std::size_t>(c.page)];
        scenes::GroundSprite sprite;
        sprite.image = {PagePath(c.page), {}, page.width, page.height};
        // The position is the middle of the strip, in world units.
        sprite.position = {origin.x + (static_cast<float>(c.x) + static_cast<float>(c.w) * 0.5f) / ppu,
                           origin.y - (static_cast<float>(c.y) + static_cast<float>(c.h) * 0.5f) / ppu};
        sprite.pixelsPerUnit = ppu * detailFactor;
        sprite.order = -99;
        // Leaves out the border, which is there for the filter to read and not to be shown.
        sprite.sourceRect = {c.atlasX + 1, c.atlasY + 1, c.w * detailFactor, c.h * detailFactor};
        sprite.surface = false;
        track.ground.push_back(sprite);
    }
}

std::size_t GroundPainter::TextureBytes() const {
    std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 * 2;
    // Counts four bytes a texel, though the buffers here hold three.
    for (const Page& page : pages)
        bytes += static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height) * 4;
    return bytes;
}

// Writes w x h pixels of RGB as a PNG. stride is the distance in bytes between rows, so a piece of
// a larger picture can be saved without copying it out first. error must point to a string, as it
// is written to on failure.
bool GroundPainter::SavePng(const std::uint8_t* pixels, int w, int h, int stride,
                            const std::filesystem::path& file, std::string* error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) {
        *error = std::string("cannot make a picture: ") + SDL_GetError();
        return false;
    }
    // Copied row by row, because the surface's rows may be padded: its pitch can be more than w *
    // 3.
    for (int y = 0; y < h; ++y) {
        std::copy_n(pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride),
                    static_cast<std::size_t>(w) * 3,
                    static_cast<std::uint8_t*>(surface->pixels) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch));
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // A folder that could not be made is not reported on its own; saving then fails, and that
    // message reaches the caller.
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok) *error = file.string() + ": cannot be written: " + IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

// Saves the surface in tiles, then the atlas pages. It stops at the first failure and leaves the
// files written so far in place.
bool GroundPainter::SaveTiles(const std::filesystem::path& assetsRoot, std::string* error) const {
    for (const GroundTile& tile : generator.Tiles()) {
        // Points at the tile's first pixel inside the whole picture; the full row width passed as
        // stride steps over the rest of each row.
        const std::uint8_t* start = &rgb[(static_cast<std::size_t>(tile.y) * static_cast<std::size_t>(width) +
                                          static_cast<std::size_t>(tile.x)) *
                                         3];
        if (!SavePng(start, tile.width, tile.height, width * 3, assetsRoot / tile.imagePath, error))
            return false;
    }
    for (std::size_t k = 0; k < pages.size(); ++k)
        if (!SavePng(pages[k].rgb.data(), pages[k].width, pages[k].height, pages[k].width * 3,
                     assetsRoot / PagePath(static_cast<int>(k)), error))
            return false;
    // Pages a bigger painting of this track left behind would be shipped for nothing.
    for (int k = static_cast<int>(pages.size());; ++k) {
        std::error_code ec;
        // remove() returns false for a file that is not there, which ends the search at the first
        // missing number.
        if (!std::filesystem::remove(assetsRoot / PagePath(k), ec)) break;
    }
    return true;
}

bool GroundPainter::SaveCover(const std::filesystem::path& file, std::string* error) const {
    // The whole picture shrunk to fit, each cover pixel the average of 3 x 3 samples of the artwork,
    // on a background of the ground colour.
    std::vector<std::uint8_t> cover(static_cast<std::size_t>(coverWidth * coverHeight * 3), 0);
    const float ppu = generator.Settings().pixelsPerUnit;
    const Vector2 origin = generator.PictureOrigin();
    // The tighter direction decides, so the whole picture fits with at least 4 pixels to spare on
    // each side. On a 408 x 208 cover, a 4000 x 1000 picture gives max(10, 5) = 10 and offsets of
    // 4 and 54.
    const float scale =
        std::max(static_cast<float>(width) / (coverWidth - 8),
                 static_cast<float>(height) / (coverHeight - 8)); // picture pixels per cover pixel
    const float offsetX = (coverWidth - width / scale) * 0.5f;
    const float offsetY = (coverHeight - height / scale) * 0.5f;
    const float metres = scale / ppu;
    const platform::Color plain = generator.Surroundings();
    for (int cy = 0; cy < coverHeight; ++cy) {
        for (int cx = 0; cx < coverWidth; ++cx) {
            float sum[3] = {0, 0, 0};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    // The three samples lie at 1/6, 1/2 and 5/6 of the cover pixel; the result is
                    // in metres from the picture's left edge.
                    const float x =
                        (static_cast<float>(cx) + (static_cast<float>(i) + 0.5f) / 3.0f - offsetX) * metres;
                    const float y =
                        (static_cast<float>(cy) + (static_cast<float>(j) + 0.5f) / 3.0f - offsetY) * metres;
                    // Samples beside the picture keep this plain colour, the same one the artwork
                    // fades to at its border.
                    Rgb c{plain.r * 255.0f, plain.g * 255.0f, plain.b * 255.0f};
                    if (x >= 0 && y >= 0 && x < width / ppu && y < height / ppu) {
                        const Vector2 p{origin.x + x, origin.y - y};
                        // The texel is a third of a cover pixel, matching the spacing of the
                        // samples, so each sample smooths its own share.
                        c = Art(p, PlaceAt(p), metres / 3.0f);
                    }
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                }
            std::uint8_t* out = &cover[static_cast<std::size_t>((cy * coverWidth + cx) * 3)];
            for (int k = 0; k < 3; ++k) out[k] = Byte(sum[k] / 9.0f);
            // A thin dark frame.
            if (cx < 2 || cy < 2 || cx >= coverWidth - 2 || cy >= coverHeight - 2)
                out[0] = out[1] = out[2] = 40;
        }
    }
    return SavePng(cover.data(), coverWidth, coverHeight, coverWidth * 3, file, error);
}

bool GroundPainter::SaveMenuBackground(const std::filesystem::path& assetsRoot, const MenuBackground& menu,
                                       std::string* error) const {
    // A stretch of the track close up, 2 x 2 samples a pixel, for the menus to dim behind their pages.
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(menuWidth * menuHeight * 3), 0);
    // menu.width is the stretch of world, in metres, that fills the picture's width; the height
    // follows from the picture's proportions.
    const float metres = menu.width / static_cast<float>(menuWidth);
    std::vector<std::thread> pool;
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::atomic<int> next{0};
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            // Rows are handed out by the counter as in Paint(), and each thread writes just the
            // rows it drew.
            for (int y = next++; y < menuHeight; y = next++)
                for (int x = 0; x < menuWidth; ++x) {
                    float sum[3] = {0, 0, 0};
                    for (int j = 0; j < 2; ++j)
                        for (int i = 0; i < 2; ++i) {
                            const Vector2 p{
                                menu.centre.x +
                                    (static_cast<float>(x - menuWidth / 2) + (i + 0.5f) * 0.5f) * metres,
                                menu.centre.y -
                                    (static_cast<float>(y - menuHeight / 2) + (j + 0.5f) * 0.5f) * metres};
                            const Rgb c = Art(p, PlaceAt(p), metres * 0.5f);
                            sum[0] += c.r;
                            sum[1] += c.g;
                            sum[2] += c.b;
                        }
                    std::uint8_t* out = &picture[static_cast<std::size_t>((y * menuWidth + x) * 3)];
                    for (int k = 0; k < 3; ++k) out[k] = Byte(sum[k] * 0.25f);
                }
        });
    // picture, next and metres are captured by reference, so the threads must end before the
    // picture is saved and these go out of scope.
    for (std::thread& t : pool) t.join();
    return SavePng(picture.data(), menuWidth, menuHeight, menuWidth * 3, assetsRoot / menu.image, error);
}

bool GroundPainter::SaveTruck(const std::filesystem::path& assetsRoot, std::string* error) const {
    const auto& trucks = generator.Track().trucks;
    // A track without trucks needs no picture, which counts as success.
    if (trucks.empty()) return true;
    // The picture takes its size and path from the first truck alone. That truck must have a
    // sprite, as it is read without a test.
    const scenes::TrackImage& image = trucks.front().sprite->image;
    const int w = image.width, h = image.height;
    // Seen from above, cab at the right (+x, the way the truck faces), a long trailer behind it. A
    // yellow and black band round the trailer marks it as the thing to keep away from.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4), 0);
    const int cabFrom = w * 3 / 4;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgb c{};
            const int edge = std::min(std::min(x, y), std::min(w - 1 - x, h - 1 - y));
            const bool gap = x >= cabFrom - 2 && x < cabFrom + 1;
            // These pixels keep the zeros the buffer started with and so stay fully transparent.
            // It has to come before the outline test, which would otherwise paint over the gap's
            // ends.
            if (gap && (y < h / 5 || y >= h - h / 5))
                continue; // the hitch between cab and trailer is narrower than both
            if (edge < 2) {
                c = {30, 30, 34};
            } else if (x >= cabFrom) {
                c = {226, 96, 40};                                       // cab
                if (x > w - 10 && y > 4 && y < h - 5) c = {60, 80, 104}; // windscreen
            } else if (edge < 6) {
                // Adding x and y makes the bands run diagonally, each 5 pixels wide.
                const bool dark = ((x + y) / 5) % 2 == 0;
                c = dark ? Rgb{34, 32, 30} : Rgb{240, 200, 40};
            } else {
                c = Shade({212, 214, 218}, ((x / 6) % 2 == 0) ? 0.0f : -10.0f); // ribbed roof
            }
            std::uint8_t* out = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
            out[0] = Byte(c.r);
            out[1] = Byte(c.g);
            out[2] = Byte(c.b);
            out[3] = 255;
        }
    }
    // Four channels, since the gap at the hitch is transparent; SavePng() handles three, so this
    // picture is saved here.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        *error = std::string("cannot make a picture: ") + SDL_GetError();
        return false;
    }
    for (int y = 0; y < h; ++y)
        std::copy_n(&rgba[static_cast<std::size_t>(y * w * 4)], static_cast<std::size_t>(w) * 4,
                    static_cast<std::uint8_t*>(surface->pixels) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch));
    const std::filesystem::path file = assetsRoot / image.path;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok) *error = file.string() + ": cannot be written: " + IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace trackgen
