/*
 * Every shape goes through one rasteriser, Fill, which asks a distance function about points in
 * each pixel and blends the colour in by the cover it finds. Disc, Ring, Segment and Arc only
 * build such functions. Shapes change the pixels at once, so call order is stacking order: later
 * ones lie on top. SavePng reads the result back through At, turning the bottom-up rows over for
 * the file.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <SDL.h>
#include <SDL_image.h>

namespace hookgen {

namespace {

constexpr float kPi = 3.14159265358979f;

float SegmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float lengthSquared = dx * dx + dy * dy;
    // A zero-length segment takes t = 0, which avoids dividing by zero and measures to its start
    // point, so it draws as a dot.
    float t = lengthSquared > 0.0f ? ((px - x0) * dx + (py - y0) * dy) / lengthSquared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

// Angle of (x, y) in degrees in [0, 360).
float AngleOf(float x, float y) {
    float a = std::atan2(y, x) * 180.0f / kPi;
    return a < 0.0f ? a + 360.0f : a;
}

} // namespace

Canvas::Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w * h), Rgba{1, 1, 1, 0}) {}

void Canvas::Fill(const std::function<float(float, float)>& distance, Rgba colour) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Four samples per pixel keep thin strokes even.
            float cover = 0.0f;
            // A sample counts fully from half a pixel inside the edge and not at all from half a
            // pixel outside: distance 0.25 gives 0.25.
            for (float sy : {0.25f, 0.75f})
                for (float sx : {0.25f, 0.75f})
                    cover += std::clamp(
                        0.5f - distance(static_cast<float>(x) + sx, static_cast<float>(y) + sy), 0.0f, 1.0f);
            const float a = colour.a * cover * 0.25f;
            // Besides saving work, this keeps outA above zero for the division below.
            if (a <= 0.0f) continue;
            Rgba& p = pixels[static_cast<size_t>(y * width + x)];
            const float outA = a + p.a * (1.0f - a);
            // Stored colours are not multiplied by alpha, so each is weighted by its own alpha and
            // divided by the sum: half-transparent white over opaque black gives 0.5 with outA 1.
            auto blend = [&](float src, float dst) { return (src * a + dst * p.a * (1.0f - a)) / outA; };
            p = {blend(colour.r, p.r), blend(colour.g, p.g), blend(colour.b, p.b), outA};
        }
    }
}

void Canvas::Disc(float cx, float cy, float radius, Rgba colour) {
    Fill([=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; }, colour);
}

void Canvas::Ring(float cx, float cy, float radius, float thickness, Rgba colour) {
    // The stroke straddles the radius: radius 30 with thickness 6 covers 27 to 33.
    Fill([=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - radius) - thickness * 0.5f; },
         colour);
}

void Canvas::Segment(float x0, float y0, float x1, float y1, float thickness, Rgba colour) {
    Fill([=](float x, float y) { return SegmentDistance(x, y, x0, y0, x1, y1) - thickness * 0.5f; }, colour);
}

void Canvas::Arc(float cx, float cy, float radius, float from, float to, float thickness, Rgba colour) {
    // Wraps across zero: from 350 to 10 gives 20. A difference of exactly 360 gives 0, not a full
    // circle.
    const float span = std::fmod(to - from + 720.0f, 360.0f);
    Fill(
        [=](float x, float y) {
            const float a = std::fmod(AngleOf(x - cx, y - cy) - from + 720.0f, 360.0f);
            if (a <= span) return std::fabs(std::hypot(x - cx, y - cy) - radius) - thickness * 0.5f;
            // Outside the span: the distance to the nearer round end.
            float best = 1e9f;
            for (float end : {from, from + span}) {
                const float r = end * kPi / 180.0f;
                best = std::min(best,
                                std::hypot(x - (cx + radius * std::cos(r)), y - (cy + radius * std::sin(r))));
            }
            return best - thickness * 0.5f;
        },
        colour);
}

Rgba Canvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {1, 1, 1, 0};
    return pixels[static_cast<size_t>(y * width + x)];
}

bool Canvas::SavePng(const std::filesystem::path& file, std::string& error) const {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("cannot make a surface: ") + SDL_GetError();
        return false;
    }
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    // Row y = 0 lands in the surface's last row; stepping by pitch allows for padding.
    for (int y = 0; y < height; ++y) {
        // PNG rows go top first.
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + (height - 1 - y) * surface->pitch;
        for (int x = 0; x < width; ++x) {
            const Rgba p = At(x, y);
            row[x * 4 + 0] = byte(p.r);
            row[x * 4 + 1] = byte(p.g);
            row[x * 4 + 2] = byte(p.b);
            row[x * 4 + 3] = byte(p.a);
        }
    }
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok) error = file.string() + ": cannot be written: " + IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace hookgen
