// Canvas: a small RGBA picture drawn with anti-aliased shapes (discs, rings, strokes, arcs), each
// laid over what is there with the usual "over" blend, and written out as a PNG. Coordinates are
// pixels with y up from the bottom edge, pixel centres at half-integers.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace hookgen {

struct Rgba {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }

    // A filled shape given by its signed distance in pixels (negative inside), softened over one pixel.
    void Fill(const std::function<float(float x, float y)>& distance, Rgba colour);
    void Disc(float cx, float cy, float radius, Rgba colour);
    void Ring(float cx, float cy, float radius, float thickness, Rgba colour);
    // A stroke with round ends.
    void Segment(float x0, float y0, float x1, float y1, float thickness, Rgba colour);
    // Part of a ring from angle `from` to `to` (degrees, counter-clockwise from +x), round ends.
    void Arc(float cx, float cy, float radius, float from, float to, float thickness, Rgba colour);

    Rgba At(int x, int y) const;
    // False with a message in error when the file cannot be written.
    bool SavePng(const std::filesystem::path& file, std::string& error) const;

private:
    int width;
    int height;
    std::vector<Rgba> pixels; // bottom row first, straight (not premultiplied) alpha
};

} // namespace hookgen
