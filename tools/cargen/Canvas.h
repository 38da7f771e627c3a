// Canvas: a small RGBA picture to paint the car artwork on. Shapes are given as inside tests in
// pixel coordinates (x right, y down, pixel centres at i + 0.5) and painted with 4 x 4 samples per
// pixel, so their edges are smooth; paint goes over what is there (alpha blending).
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/core/Color.h"

namespace cargen {

class Canvas {
public:
    using Inside = std::function<bool(float x, float y)>;
    using Paint = std::function<platform::Color(float x, float y)>;

    Canvas(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }

    // Paints colour (or a colour per point) where the shape is, within the pixel box [x0, x1) x [y0, y1).
    void Fill(const Inside& shape, platform::Color color);
    void Fill(const Inside& shape, const Paint& paint);

    platform::Color At(int x, int y) const;
    void Set(int x, int y, platform::Color color);

    // A copy of this canvas in which every pixel within radius pixels of a covered one is color, with
    // the covered pixels' alpha spread out: the silhouette grown outward.
    Canvas Silhouette(float radius, platform::Color color, int margin) const;
    // Pastes another canvas with its top-left corner at (x, y), replacing what is there.
    void Paste(const Canvas& other, int x, int y);

    bool SavePng(const std::filesystem::path& file) const;

    // Shape helpers, all in pixel coordinates.
    static Inside RoundedRect(float cx, float cy, float halfWidth, float halfHeight, float radius);
    static Inside Ellipse(float cx, float cy, float rx, float ry);
    // A convex or concave polygon (even-odd rule).
    static Inside Polygon(std::vector<std::pair<float, float>> points);

private:
    int width;
    int height;
    std::vector<platform::Color> pixels; // top row first
};

} // namespace cargen
