/*
 * Draws smooth-edged shapes into a grid of float colours and saves it as a PNG. A shape is a
 * function that says whether a point lies inside; Fill samples it, works out how much of each
 * pixel it covers and blends the paint over what is there. Pixel (x, y) spans x to x + 1, with its
 * centre at + 0.5. Reads outside the grid give clear and writes there are ignored, so the drawing
 * code needs no bounds checks of its own.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/Texture.h"

namespace cargen {

using platform::Color;

Canvas::Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w * h), Color::Clear()) {}

Color Canvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    return pixels[static_cast<size_t>(y * width + x)];
}

void Canvas::Set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    pixels[static_cast<size_t>(y * width + x)] = c;
}

void Canvas::Fill(const Inside& shape, Color color) {
    // The lambda makes this pick the Paint overload, so that flat colours share its blending.
    Fill(shape, [color](float, float) { return color; });
}

// Tests 16 points per pixel, at 0.125, 0.375, 0.625 and 0.875 in each direction, but asks for the
// paint once, at the centre.
void Canvas::Fill(const Inside& shape, const Paint& paint) {
    constexpr int kSamples = 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    if (shape(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples,
                              static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples))
                        ++hits;
            if (hits == 0) continue;
            Color src = paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Coverage becomes alpha: 8 hits of 16 with an opaque paint give 0.5.
            src.a *= static_cast<float>(hits) / (kSamples * kSamples);
            const Color dst = At(x, y);
            const float outA = src.a + dst.a * (1.0f - src.a);
            // Two clear layers stay clear, and mix would divide by zero.
            if (outA <= 0.0f) continue;
            // Colours are stored without alpha multiplied in, so the weighted sum is divided by
            // the new alpha. Alpha 0.5 over 0.5 gives 0.75.
            auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1.0f - src.a)) / outA; };
            Set(x, y, {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA});
        }
    }
}

// Makes a larger canvas with this one's outline grown by radius in a single colour. The picture
// sits margin pixels in from each edge, and growth beyond the margin is cut off.
Canvas Canvas::Silhouette(float radius, Color color, int margin) const {
    Canvas out(width + 2 * margin, height + 2 * margin);
    const int reach = static_cast<int>(std::ceil(radius));
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            float best = 0.0f;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    if (d > radius + 0.5f) continue;
                    // Soft rim: the last half pixel of the reach fades out.
                    const float weight = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
                    // The strongest neighbour wins instead of a sum, so dense areas do not exceed
                    // the source's alpha. With radius 2, an opaque pixel counts 1 at distance 1
                    // and 0.5 at distance 2.
                    best = std::max(best, At(x - margin + dx, y - margin + dy).a * weight);
                }
            if (best > 0.0f) out.Set(x, y, {color.r, color.g, color.b, color.a * best});
        }
    }
    return out;
}

// Replaces pixels without blending, so clear ones in other erase what was here.
void Canvas::Paste(const Canvas& other, int x0, int y0) {
    for (int y = 0; y < other.height; ++y)
        for (int x = 0; x < other.width; ++x) Set(x0 + x, y0 + y, other.At(x, y));
}

bool Canvas::SavePng(const std::filesystem::path& file) const {
    std::vector<uint8_t> bytes(pixels.size() * 4);
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (size_t i = 0; i < pixels.size(); ++i) {
        const Color c = pixels[i];
        // Fully clear pixels keep black, so the files do not depend on stray colour under alpha 0.
        const bool clear = byte(c.a) == 0;
        bytes[i * 4 + 0] = clear ? 0 : byte(c.r);
        bytes[i * 4 + 1] = clear ? 0 : byte(c.g);
        bytes[i * 4 + 2] = clear ? 0 : byte(c.b);
        bytes[i * 4 + 3] = byte(c.a);
    }
    std::shared_ptr<platform::Texture> texture =
        platform::Texture::FromPixels(width, height, std::move(bytes));
    if (!texture) return false;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    return texture->SavePng(file);
}

Canvas::Inside Canvas::RoundedRect(float cx, float cy, float hw, float hh, float r) {
    return [=](float x, float y) {
        // Distances past the centre of the corner circle; only where both are positive does the
        // rounding apply. With hw = hh = 10 and r = 4, the offset (9, 9) gives 18 > 16 and is
        // outside, while (8, 8) gives 8 and is inside.
        const float dx = std::fabs(x - cx) - (hw - r);
        const float dy = std::fabs(y - cy) - (hh - r);
        if (dx <= 0.0f || dy <= 0.0f) return std::fabs(x - cx) <= hw && std::fabs(y - cy) <= hh;
        return dx * dx + dy * dy <= r * r;
    };
}

Canvas::Inside Canvas::Ellipse(float cx, float cy, float rx, float ry) {
    return [=](float x, float y) {
        const float u = (x - cx) / rx, v = (y - cy) / ry;
        return u * u + v * v <= 1.0f;
    };
}

// Counts the edges to the right of the point, and an odd number means inside. The last point joins
// the first, the winding direction does not matter, and an empty list contains nothing.
Canvas::Inside Canvas::Polygon(std::vector<std::pair<float, float>> points) {
    return [pts = std::move(points)](float x, float y) {
        bool inside = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const auto [xi, yi] = pts[i];
            const auto [xj, yj] = pts[j];
            // The first test skips level edges, so yj - yi is never zero in the division.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        }
        return inside;
    };
}

} // namespace cargen
