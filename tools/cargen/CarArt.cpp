/*
 * Paints each car picture and effect strip from simple shapes laid over one another on a Canvas,
 * so the order of the Fill calls decides what ends up on top. The car pictures share one frame,
 * with x forward and y to the left from the picture's centre, which small helpers turn into
 * pixels. Paint callbacks receive pixel coordinates instead and convert back where they shade by
 * position. Animated effects paint each frame on its own small canvas and paste it into a strip,
 * left to right. Irregular shapes draw from a seeded generator, so the order of those draws is
 * part of the result.
 */
#include "CarArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace cargen {

using platform::Color;

namespace {

Color Grey(float v, float a = 1.0f) {
    return {v, v, v, a};
}

// A fixed sequence of numbers in [0, 1): the pictures come out the same on every run.
class Noise {
public:
    // The seed alone fixes the whole sequence, and each recipe makes its own generator, so
    // changing one picture leaves the others as they are.
    explicit Noise(uint32_t seed) : state(seed) {}
    float Next() {
        // Unsigned arithmetic wraps modulo 2^32, which this recurrence relies on; a signed state
        // would overflow.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits and keeps 24, which a float holds exactly. The largest value is
        // (2^24 - 1) / 2^24, so the result never rounds up to 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }

private:
    uint32_t state;
};

// The car origin (0, 0) lands on pixel (44, 22), the middle of the 88 x 44 picture.
constexpr float kCx = CarArt::kCarWidth * 0.5f;
constexpr float kCy = CarArt::kCarHeight * 0.5f;

// Rect helper in car coordinates: x forward from the centre, y to the left side (up in the image).
Canvas::Inside Box(float x0, float x1, float y0, float y1, float radius) {
    // Turns two edges per axis into a centre and half sizes, flipping y. A stripe with x 12 to 41
    // and y 2.5 to 6.5 gets its centre at pixel (70.5, 17.5) and half sizes 14.5 x 2. The fabs
    // lets callers give the edges in either order, which the mirrored s * a, s * b pairs need:
    // with s = -1 the first edge is the larger.
    return Canvas::RoundedRect(kCx + (x0 + x1) * 0.5f, kCy - (y0 + y1) * 0.5f, std::fabs(x1 - x0) * 0.5f,
                               std::fabs(y1 - y0) * 0.5f, radius);
}

// Takes the corners in order around the shape, in car coordinates. Mirroring a shape reverses its
// direction of travel, which the even-odd rule does not mind.
Canvas::Inside Poly(std::initializer_list<std::pair<float, float>> carPoints) {
    std::vector<std::pair<float, float>> pts;
    for (auto [x, y] : carPoints) pts.emplace_back(kCx + x, kCy - y);
    return Canvas::Polygon(std::move(pts));
}

// Places the four wheels with their axles 26 pixels before and behind the centre and their outer
// faces at halfWidth. With 21.5 and a width of 5, a wheel covers y 16.5 to 21.5.
void Wheels(Canvas& c, float halfLength, float halfWidth, float wheelLength, float wheelWidth, float shade) {
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            const float x = sx * 26.0f, y = sy * (halfWidth - wheelWidth * 0.5f);
            c.Fill(Box(x - wheelLength * 0.5f, x + wheelLength * 0.5f, y - wheelWidth * 0.5f,
                       y + wheelWidth * 0.5f, 1.5f),
                   Grey(shade));
            (void)halfLength;
        }
}

} // namespace

Canvas CarArt::WheelsDown() {
    Canvas c(kCarWidth, kCarHeight);
    // Painted first so the body, which reaches y = 19, hides the inner part of each wheel and
    // leaves 2.5 pixels showing.
    Wheels(c, 43.0f, 21.5f, 15.0f, 5.0f, 0.18f);
    // Body shell, lit from the front left: a soft falloff towards the rear and the right side.
    c.Fill(Box(-42.5f, 42.5f, -19.0f, 19.0f, 8.0f), [](float x, float y) {
        // Both run from about -1 to 1 over the shell, so the front left comes to 0.86 + 0.06 +
        // 0.04 = 0.96 and the rear right to 0.76.
        const float along = (x - kCx) / 42.0f, across = (kCy - y) / 19.0f;
        return Grey(0.86f + 0.06f * along + 0.04f * across);
    });
    // The flank away from the light in shadow, a rim light along the lit one.
    c.Fill(Box(-41.0f, 41.0f, -19.0f, -15.5f, 3.0f), [](float, float y) {
        // 0 at the outer edge (y = -19) and 1 at the inner one (y = -15.5), so the grey rises from
        // 0.62 to 0.74 going inward.
        const float depth = std::clamp(((kCy - y) + 19.0f) / 3.5f, 0.0f, 1.0f);
        return Grey(0.62f + 0.12f * depth, 0.9f);
    });
    // Lies just inside the left edge of the shell; the 0.9 alpha lets a little of the body shade
    // through.
    c.Fill(Box(-38.0f, 38.0f, 16.5f, 18.0f, 0.8f), Grey(1.0f, 0.9f));
    // Bonnet stripes.
    for (float y : {-4.5f, 4.5f}) c.Fill(Box(12.0f, 41.0f, y - 2.0f, y + 2.0f, 0.5f), Grey(0.66f));
    // Windscreen, side windows, rear window.
    c.Fill(Poly({{13.0f, 15.5f}, {5.0f, 14.0f}, {5.0f, -14.0f}, {13.0f, -15.5f}}), Grey(0.24f));
    c.Fill(Poly({{12.0f, 13.0f}, {10.5f, 12.6f}, {10.5f, -4.0f}, {12.0f, -4.5f}}), Grey(0.55f)); // glare
    for (float s : {-1.0f, 1.0f})
        c.Fill(Poly({{5.0f, s * 14.5f}, {-17.0f, s * 14.5f}, {-18.5f, s * 17.0f}, {6.0f, s * 17.0f}}),
               Grey(0.3f));
    c.Fill(Poly({{-18.0f, 14.0f}, {-25.0f, 15.5f}, {-25.0f, -15.5f}, {-18.0f, -14.0f}}), Grey(0.28f));
    // Roof with a number roundel, brightest towards the light.
    c.Fill(Box(-18.0f, 5.0f, -13.5f, 13.5f, 3.0f), [](float x, float y) {
        // Measured from the roof's own centre, x = -6.5, which is midway between -18 and 5. The
        // front left corner reaches 0.9 + 0.07 + 0.03 = 1, the limit that min holds.
        const float across = (kCy - y) / 13.5f, along = (x - kCx + 6.5f) / 11.5f;
        return Grey(std::min(1.0f, 0.9f + 0.07f * across + 0.03f * along));
    });
    // The grey disc must come before the smaller white one, which leaves a ring 1.5 pixels wide.
    // Both share the roof's centre, as does the digit, so move them together.
    c.Fill(Canvas::Ellipse(kCx - 6.5f, kCy, 7.0f, 7.0f), Grey(0.45f));
    c.Fill(Canvas::Ellipse(kCx - 6.5f, kCy, 5.5f, 5.5f), Grey(1.0f));
    c.Fill(Box(-7.5f, -5.5f, -3.5f, 3.5f, 0.3f), Grey(0.2f)); // the "1"
    // Headlights, mirrors, rear spoiler.
    for (float s : {-1.0f, 1.0f}) {
        c.Fill(Canvas::Ellipse(kCx + 39.0f, kCy - s * 13.0f, 2.5f, 3.5f), Grey(1.0f));
        c.Fill(Box(6.0f, 9.0f, s * 19.0f, s * 21.5f, 0.8f), Grey(0.5f));
    }
    // Painted late so it lies over the tail of the body; the darker inset then leaves a lighter
    // frame around it.
    c.Fill(Box(-43.0f, -37.5f, -20.5f, 20.5f, 1.5f), Grey(0.58f));
    c.Fill(Box(-41.5f, -39.0f, -18.0f, 18.0f, 0.5f), Grey(0.42f));
    return c;
}

Canvas CarArt::RoofDown() {
    Canvas c(kCarWidth, kCarHeight);
    // The painted body shows round the floor pan, so the player's colour reads on this side too;
    // lit from the front left like the other side.
    c.Fill(Box(-43.0f, 43.0f, -20.5f, 20.5f, 8.5f), [](float x, float y) {
        // The front left corner gives 0.84 + 0.08 + 0.08 = 1 and the rear right 0.68, a stronger
        // contrast than on the other side.
        const float along = (x - kCx) / 43.0f, across = (kCy - y) / 20.5f;
        return Grey(std::clamp(0.84f + 0.08f * along + 0.08f * across, 0.0f, 1.0f));
    });
    // Goes between shell and floor pan: the tyres cover the shell's edge, then the pan, reaching y
    // = 17.5, covers their inner 3 pixels.
    Wheels(c, 43.0f, 21.5f, 17.0f, 7.0f, 0.14f);
    // Floor pan.
    c.Fill(Box(-41.5f, 41.5f, -17.5f, 17.5f, 7.0f), [](float x, float) {
        const float along = (x - kCx) / 42.0f;
        return Grey(0.62f + 0.05f * along);
    });
    // Sills along the sides.
    for (float s : {-1.0f, 1.0f}) c.Fill(Box(-30.0f, 30.0f, s * 14.0f, s * 17.0f, 1.0f), Grey(0.5f));
    // Axles and the drive shaft.
    for (float x : {-26.0f, 26.0f}) c.Fill(Box(x - 1.5f, x + 1.5f, -15.0f, 15.0f, 1.0f), Grey(0.32f));
    // Starts at the rear axle and runs 2 pixels under the engine block, which is painted later and
    // hides the joint. The differential covers the other end.
    c.Fill(Box(-26.0f, 20.0f, -1.2f, 1.2f, 1.0f), Grey(0.36f));
    c.Fill(Canvas::Ellipse(kCx - 26.0f, kCy, 4.5f, 4.0f), Grey(0.3f)); // differential
    // Engine block and sump.
    c.Fill(Box(18.0f, 36.0f, -10.0f, 10.0f, 2.0f), Grey(0.42f));
    // Gives four ribs, at x = 21, 25, 29 and 33; the last ends at 34.5, inside the block's edge at
    // 36.
    for (float x = 21.0f; x < 35.0f; x += 4.0f) c.Fill(Box(x, x + 1.5f, -8.0f, 8.0f, 0.4f), Grey(0.34f));
    // Fuel tank.
    c.Fill(Box(-20.0f, -4.0f, -12.0f, -3.0f, 2.0f), Grey(0.74f));
    // Exhaust from the engine to the rear, with a silencer and a bright tip.
    c.Fill(Box(-40.0f, 18.0f, 6.5f, 8.5f, 1.0f), Grey(0.8f));
    // Silencer and tip are centred on y = 7.5 like the pipe and go over it.
    c.Fill(Box(-30.0f, -16.0f, 5.0f, 10.0f, 2.5f), Grey(0.85f));
    c.Fill(Box(-43.0f, -40.0f, 6.0f, 9.0f, 1.0f), Grey(0.95f));
    // Skid plate ribs at the nose.
    for (float y = -12.0f; y <= 12.0f; y += 6.0f)
        c.Fill(Box(37.0f, 41.0f, y - 1.0f, y + 1.0f, 0.5f), Grey(0.52f));
    return c;
}

Canvas CarArt::Outline(const Canvas& car) {
    // The rim grows 2.5 pixels, less than the margin of 3, so it is not cut off even where the car
    // nearly touches its picture's edge.
    return car.Silhouette(2.5f, Color{0.08f, 0.08f, 0.1f, 0.9f}, kOutlineMargin);
}

Canvas CarArt::ExplosionStrip() {
    Canvas strip(kExplosionFrame * kExplosionFrames, kExplosionFrame);
    Noise noise(20240611u);
    struct Blob {
        float angle, distance, size;
    };
    // Drawn once, before the frame loop, so each blob keeps its direction, distance and size from
    // frame to frame; fresh draws per frame would make the fireball flicker.
    std::vector<Blob> blobs;
    for (int i = 0; i < 14; ++i)
        blobs.push_back({noise.Next() * 2.0f * std::numbers::pi_v<float>, 0.2f + 0.8f * noise.Next(),
                         0.5f + 0.5f * noise.Next()});
    for (int f = 0; f < kExplosionFrames; ++f) {
        // A blob may reach almost 24 + 16 = 40 pixels from the centre, beyond the half frame of
        // 32. A canvas of its own keeps that from spilling into the neighbouring frame.
        Canvas frame(kExplosionFrame, kExplosionFrame);
        // Runs from 0 in the first frame to 1 in the last; the division needs at least two frames.
        const float t = static_cast<float>(f) / static_cast<float>(kExplosionFrames - 1);
        const float grow = 1.0f - (1.0f - t) * (1.0f - t);           // quick swell, slow end
        const float heat = std::clamp(1.0f - t * 1.15f, 0.0f, 1.0f); // white hot to cold smoke
        // Full until t = 0.6, then down to 1 - 0.4 / 0.45 = 0.11 in the last frame, so a faint
        // trace of smoke is left at the end.
        const float fade = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.45f;
        const float c = kExplosionFrame * 0.5f;
        auto colour = [&](float local) {
            // local 0 at a blob's core, 1 at its rim; cooler towards the rim.
            const float h = std::clamp(heat * (1.15f - 0.5f * local), 0.0f, 1.0f);
            const Color smoke{0.24f, 0.22f, 0.21f, 0.85f * fade};
            // Blue follows h squared and so drops faster than green: h = 1 gives near white (1,
            // 0.95, 0.9), h = 0.5 orange (1, 0.63, 0.26).
            const Color fire{1.0f, 0.3f + 0.65f * h, 0.05f + 0.85f * h * h, fade};
            // Pure fire down to h = 0.4, then a blend that is half smoke at h = 0.2 and all smoke
            // at 0.
            return Color::Lerp(smoke, fire, std::min(1.0f, h * 2.5f));
        };
        for (const Blob& b : blobs) {
            const float reach = (6.0f + 18.0f * grow) * b.distance;
            const float bx = c + std::cos(b.angle) * reach, by = c + std::sin(b.angle) * reach;
            const float r = (5.0f + 11.0f * grow) * b.size;
            frame.Fill(Canvas::Ellipse(bx, by, r, r),
                       [&](float x, float y) { return colour(std::hypot(x - bx, y - by) / r); });
        }
        // Swells from 7 to about 12 pixels past the middle of the strip, then shrinks to 19 * 0.5
        // = 9.5 as the second factor wins.
        const float core = (7.0f + 12.0f * grow) * (1.0f - 0.5f * t);
        // Halving the distance keeps local at 0.5 on the rim, so the centre stays hotter than the
        // blobs' edges it is painted over.
        frame.Fill(Canvas::Ellipse(c, c, core, core),
                   [&](float x, float y) { return colour(0.5f * std::hypot(x - c, y - c) / core); });
        strip.Paste(frame, f * kExplosionFrame, 0);
    }
    return strip;
}

Canvas CarArt::SmokeStrip() {
    Canvas strip(kSmokeFrame * kSmokeFrames, kSmokeFrame);
    // Offsets in units of r, so the puff keeps its shape as it grows.
    const std::pair<float, float> lumps[] = {{0.0f, 0.0f}, {-0.35f, 0.2f}, {0.3f, 0.25f}, {0.1f, -0.3f}};
    for (int f = 0; f < kSmokeFrames; ++f) {
        Canvas frame(kSmokeFrame, kSmokeFrame);
        const float t = static_cast<float>(f) / static_cast<float>(kSmokeFrames - 1);
        const float r = 8.0f + 6.0f * t;
        const float alpha = 0.9f - 0.55f * t;
        const float c = kSmokeFrame * 0.5f;
        for (auto [lx, ly] : lumps) {
            // At the largest r, 14, the lump furthest to the side ends 0.35 * 14 + 10.5 = 15.4
            // pixels from the centre, just inside the half frame of 16. Larger factors would clip
            // it.
            const float x0 = c + lx * r, y0 = c + ly * r, rr = r * 0.75f;
            frame.Fill(Canvas::Ellipse(x0, y0, rr, rr), [&](float x, float y) {
                const float d = std::hypot(x - x0, y - y0) / rr;
                // The alpha falls to 0 at the rim, so the lumps melt together without visible
                // edges.
                return Grey(0.8f - 0.15f * d, alpha * (1.0f - d * d));
            });
        }
        strip.Paste(frame, f * kSmokeFrame, 0);
    }
    return strip;
}

Canvas CarArt::BlastRingStrip() {
    Canvas strip(kBlastRingFrame * kBlastRingFrames, kBlastRingFrame);
    const float c = kBlastRingFrame * 0.5f;
    for (int f = 0; f < kBlastRingFrames; ++f) {
        Canvas frame(kBlastRingFrame, kBlastRingFrame);
        const float t = static_cast<float>(f) / static_cast<float>(kBlastRingFrames - 1);
        // The square root makes the ring shoot out and then slow down: 6 pixels at first, about 17
        // in the second frame, 31 in the last, one short of the frame's edge.
        const float outer = 6.0f + 25.0f * std::sqrt(t);
        // 0 in the first frame, which makes a full disc. The hole then catches up with the rim,
        // and the 0.92 cap keeps a band of at least 8 % of the radius.
        const float inner = outer * std::clamp(t * 1.3f, 0.0f, 0.92f);
        const float alpha = 1.0f - 0.85f * t;
        frame.Fill(Canvas::Ellipse(c, c, outer, outer), [&](float x, float y) {
            const float d = std::hypot(x - c, y - c);
            // Zero alpha leaves the canvas clear here and so forms the hole.
            if (d < inner) return Color{1.0f, 1.0f, 1.0f, 0.0f};
            // White at the inner edge of the ring, warm yellow at its rim.
            const float across = outer > inner ? (d - inner) / (outer - inner) : 0.0f;
            return Color{1.0f, 1.0f - 0.25f * across, 0.85f - 0.6f * across, alpha * (1.0f - 0.5f * across)};
        });
        strip.Paste(frame, f * kBlastRingFrame, 0);
    }
    return strip;
}

Canvas CarArt::Scorch() {
    Canvas c(kScorchSize, kScorchSize);
    Noise noise(7321u);
    const float m = kScorchSize * 0.5f;
    for (int i = 0; i < 10; ++i) {
        // Each patch takes its angle, reach and radius in this order; one more draw in between
        // would shift all later patches.
        const float a = noise.Next() * 2.0f * std::numbers::pi_v<float>;
        const float reach = 6.0f + 14.0f * noise.Next();
        const float x0 = m + std::cos(a) * reach, y0 = m + std::sin(a) * reach;
        const float r = 7.0f + 6.0f * noise.Next();
        c.Fill(Canvas::Ellipse(x0, y0, r, r), [&](float x, float y) {
            const float d = std::hypot(x - x0, y - y0) / r;
            return Grey(0.09f, 0.55f * (1.0f - d * d));
        });
    }
    // A darker core over the patches fills gaps between them. Its alpha goes from 0.8 to 0.32 at
    // the rim, while the patches outside it make the ragged edge.
    c.Fill(Canvas::Ellipse(m, m, 15.0f, 15.0f), [&](float x, float y) {
        const float d = std::hypot(x - m, y - m) / 15.0f;
        return Grey(0.05f, 0.8f * (1.0f - 0.6f * d * d));
    });
    return c;
}

Canvas CarArt::Wreck() {
    Canvas c(kCarWidth, kCarHeight);
    Noise noise(99173u);
    // Wheels and shell have the same geometry as in WheelsDown, so the wreck fits exactly where
    // the car was.
    Wheels(c, 43.0f, 21.5f, 15.0f, 5.0f, 0.08f);
    c.Fill(Box(-42.5f, 42.5f, -19.0f, 19.0f, 8.0f), [](float x, float y) {
        const float along = (x - kCx) / 42.0f, across = (kCy - y) / 19.0f;
        return Color{0.17f + 0.03f * along, 0.15f + 0.02f * across, 0.14f, 1.0f};
    });
    // Burst panels: lighter scorched metal at the nose and the rear, the cabin a black hole.
    c.Fill(Box(12.0f, 41.0f, -15.0f, 15.0f, 4.0f), Color{0.3f, 0.27f, 0.24f, 1.0f});
    // Meets the nose panel at x = 12 but stops 2 pixels short of the rear one, where a strip of
    // the shell shows.
    c.Fill(Box(-25.0f, 12.0f, -15.5f, 15.5f, 3.0f), Color{0.05f, 0.05f, 0.05f, 1.0f});
    c.Fill(Box(-41.0f, -27.0f, -15.0f, 15.0f, 3.0f), Color{0.26f, 0.23f, 0.2f, 1.0f});
    // Glowing embers, brightest at their cores.
    for (int i = 0; i < 9; ++i) {
        // Centres stay within 34 x 13 pixels of the middle and radii below 3.5, so every ember
        // lies on the shell.
        const float x = kCx + (noise.Next() * 2.0f - 1.0f) * 34.0f;
        const float y = kCy + (noise.Next() * 2.0f - 1.0f) * 13.0f;
        const float r = 1.5f + 2.0f * noise.Next();
        c.Fill(Canvas::Ellipse(x, y, r, r), [&](float px, float py) {
            const float d = std::hypot(px - x, py - y) / r;
            return Color{1.0f, 0.55f + 0.4f * (1.0f - d), 0.15f, 0.95f * (1.0f - d * d)};
        });
    }
    return c;
}

Canvas CarArt::DebrisStrip() {
    Canvas strip(kDebrisFrame * kDebrisFrames, kDebrisFrame);
    const float m = kDebrisFrame * 0.5f;
    // Each piece first paints a slightly larger dark shape, then itself on top, which leaves a
    // border of about 1.5 pixels.
    auto rim = [](Canvas& f, const Canvas::Inside& shape) { f.Fill(shape, Grey(0.08f, 0.9f)); };
    // 0: a wheel, tyre and hub.
    {
        Canvas f(kDebrisFrame, kDebrisFrame);
        rim(f, Canvas::Ellipse(m, m, 10.0f, 10.0f));
        f.Fill(Canvas::Ellipse(m, m, 8.5f, 8.5f), Grey(0.16f));
        f.Fill(Canvas::Ellipse(m, m, 4.5f, 4.5f),
               [&](float x, float y) { return Grey(0.55f + 0.25f * ((m - y) + (m - x)) / 9.0f); });
        f.Fill(Canvas::Ellipse(m, m, 1.5f, 1.5f), Grey(0.25f));
        strip.Paste(f, 0, 0);
    }
    // 1: the bonnet, bent, with its stripes.
    {
        Canvas f(kDebrisFrame, kDebrisFrame);
        // These corners are plain pixels of the 24 x 24 frame with y down, not car coordinates.
        // The outer shape follows the same corners pushed out by 1.5, so change both together.
        const Canvas::Inside panel = Canvas::Polygon({{3, 6}, {19, 3}, {21, 17}, {5, 20}});
        const Canvas::Inside outer =
            Canvas::Polygon({{1.5f, 4.5f}, {20.5f, 1.5f}, {22.5f, 18.5f}, {3.5f, 21.5f}});
        rim(f, outer);
        f.Fill(panel, [](float x, float y) { return Grey(0.95f - 0.2f * (x + y) / 42.0f); });
        f.Fill(Canvas::Polygon({{8, 5.5f}, {10, 5.2f}, {12.5f, 18.5f}, {10.5f, 18.9f}}), Grey(0.62f));
        f.Fill(Canvas::Polygon({{13, 4.6f}, {15, 4.3f}, {17.3f, 17.6f}, {15.3f, 18.0f}}), Grey(0.62f));
        strip.Paste(f, kDebrisFrame, 0);
    }
    // 2: a door with its window.
    {
        Canvas f(kDebrisFrame, kDebrisFrame);
        rim(f, Canvas::RoundedRect(m, m, 10.5f, 7.5f, 2.0f));
        f.Fill(Canvas::RoundedRect(m, m, 9.0f, 6.0f, 1.5f),
               [](float, float y) { return Grey(0.97f - 0.25f * y / 24.0f); });
        f.Fill(Canvas::RoundedRect(m - 1.5f, m - 2.0f, 5.5f, 2.0f, 0.8f), Grey(0.25f));
        strip.Paste(f, 2 * kDebrisFrame, 0);
    }
    // 3: the rear spoiler, a dark bar with its struts.
    {
        Canvas f(kDebrisFrame, kDebrisFrame);
        rim(f, Canvas::RoundedRect(m, m, 11.0f, 4.0f, 1.5f));
        f.Fill(Canvas::RoundedRect(m, m, 9.5f, 2.6f, 1.0f), Grey(0.4f));
        f.Fill(Canvas::RoundedRect(m, m - 1.0f, 9.0f, 0.8f, 0.4f), Grey(0.62f));
        // The last slot: the strip is only kDebrisFrames wide, so another piece needs that count
        // raised too.
        strip.Paste(f, 3 * kDebrisFrame, 0);
    }
    return strip;
}

Canvas CarArt::DustRing() {
    // The radius of m - 1 leaves a clear pixel around the ring.
    Canvas c(kDustRingSize, kDustRingSize);
    const float m = kDustRingSize * 0.5f;
    c.Fill(Canvas::Ellipse(m, m, m - 1.0f, m - 1.0f), [&](float x, float y) {
        const float d = std::hypot(x - m, y - m) / (m - 1.0f);
        // Thickest three quarters of the way out, clear in the middle and at the rim.
        const float band = std::clamp(1.0f - std::fabs(d - 0.75f) / 0.25f, 0.0f, 1.0f);
        // Squaring softens both flanks: halfway to the rim, at d = 0.875, band is 0.5 and the
        // alpha 0.55 * 0.25 = 0.14.
        return Color{0.78f, 0.72f, 0.62f, 0.55f * band * band};
    });
    return c;
}

} // namespace cargen
