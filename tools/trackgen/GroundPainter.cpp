#include "GroundPainter.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/tween/PathSpline.h"
#include "scenes/track/TrackGeometry.h"

namespace trackgen {

using platform::Vector2;

namespace {

struct Rgb {
    float r, g, b;
};

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Uniform in [-1, 1].
float HashUnit(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    return static_cast<float>(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) &
                              0xffffu) /
               32767.5f -
           1.0f;
}

// Smooth value noise in [-1, 1] with features about `scale` metres across.
float ValueNoise(Vector2 p, float scale, std::uint32_t seed) {
    const float x = p.x / scale, y = p.y / scale;
    const float fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = HashUnit(ix, iy, seed), b = HashUnit(ix + 1, iy, seed);
    const float c = HashUnit(ix, iy + 1, seed), d = HashUnit(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

Rgb Shade(Rgb c, float amount) {
    return {c.r + amount, c.g + amount, c.b + amount};
}

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

GroundPainter::GroundPainter(const TrackGenerator &generator_)
    : generator(generator_), width(generator_.PictureWidth()), height(generator_.PictureHeight()) {}

void GroundPainter::MeasureTruckPaths() {
    truckDistance.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 1e9f);
    const CorridorField &field = generator.Field();
    const float ppu = generator.Settings().pixelsPerUnit;
    const Vector2 origin = generator.PictureOrigin();
    for (const scenes::TrackTruck &truck : generator.Track().trucks) {
        // The same curve the truck drives: from where it stands through its waypoints and back.
        std::vector<platform::Vector3> points{platform::Vector3(truck.start.position)};
        for (Vector2 w : truck.waypoints)
            points.push_back(platform::Vector3(w));
        const platform::PathSpline path(points, static_cast<platform::PathSpline::Type>(truck.curve), true);
        const int steps = std::max(16, static_cast<int>(path.Length() * 2.0f));
        const float reach = truckPathHalfWidth + 1.0f;
        for (int k = 0; k < steps; ++k) {
            const Vector2 a = path.Evaluate(static_cast<float>(k) / steps).XY();
            const Vector2 b = path.Evaluate(static_cast<float>(k + 1) / steps).XY();
            const Vector2 ab = b - a;
            const float len2 = std::max(ab.SqrMagnitude(), 1e-8f);
            const int x0 = std::max(0, static_cast<int>((std::min(a.x, b.x) - reach - origin.x) * ppu));
            const int x1 = std::min(width - 1, static_cast<int>((std::max(a.x, b.x) + reach - origin.x) * ppu) + 1);
            const int y0 = std::max(0, static_cast<int>((origin.y - std::max(a.y, b.y) - reach) * ppu));
            const int y1 = std::min(height - 1, static_cast<int>((origin.y - std::min(a.y, b.y) + reach) * ppu) + 1);
            for (int py = y0; py <= y1; ++py) {
                for (int px = x0; px <= x1; ++px) {
                    const Vector2 p = field.PixelCentre(px, py);
                    const float t = std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f);
                    float &d = truckDistance[field.Index(px, py)];
                    d = std::min(d, Vector2::Distance(p, a + ab * t));
                }
            }
        }
    }
}

void GroundPainter::Paint() {
    rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
    MeasureTruckPaths();
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
            Colour(px, py);
}

void GroundPainter::Colour(int px, int py) {
    const GeneratorSettings &settings = generator.Settings();
    const CorridorField &field = generator.Field();
    const float ppu = settings.pixelsPerUnit;
    const Vector2 p = field.PixelCentre(px, py);
    const std::size_t i = field.Index(px, py);
    const float d = field.Distance(i);
    const float s = field.Arc(i);
    const int route = field.RouteOf(i);
    const float half = settings.roadWidth * 0.5f;
    const float wallAt = generator.CorridorHalfWidth();
    const std::uint32_t seed = settings.seed;
    const bool grass = settings.theme == "grass";
    // Grain in 2 x 2 pixel flecks: it reads as texture and keeps the PNG from bloating.
    const float grain = HashUnit(px / 2, py / 2, seed ^ 0x51u);
    const float length = generator.Layout().Route(0).length;
    const bool road = d <= half;

    Rgb c{};
    if (road) {
        c = Shade({95, 100, 120}, ValueNoise(p, 9.0f, seed) * 5.0f + grain * 3.0f);
        const float edge = half - d;
        const bool bend = generator.Layout().CurvatureAt(route, s) > 1.0f / 70.0f;
        if (bend && edge < 1.0f) {
            // Kerbs on the bends, in 1.5 m stripes.
            const bool red = static_cast<int>(std::floor(s / 1.5f)) % 2 == 0;
            c = red ? Rgb{196, 52, 64} : Rgb{232, 236, 250};
        } else if (edge > 0.25f && edge < 0.55f) {
            c = {222, 228, 244};
        }
        // The start line: two rows of 1 m checks across the road.
        float fromLine = std::fmod(s - generator.StartLineArc() + length, length);
        if (fromLine > length * 0.5f)
            fromLine -= length;
        if (route == 0 && std::fabs(fromLine) < 1.0f) {
            const int across = static_cast<int>(std::floor(field.Lateral(i) + 100.0f));
            const int along = fromLine < 0.0f ? 0 : 1;
            c = (across + along) % 2 == 0 ? Rgb{236, 240, 255} : Rgb{28, 30, 46};
        }
        // Where a truck crosses, two painted lines mark its lane across the road.
        const float truckAt = truckDistance[i];
        if (truckAt > truckPathHalfWidth - 0.35f && truckAt < truckPathHalfWidth)
            c = {236, 240, 255};
        // Grid slots: a painted bracket in front of and beside each starting car.
        for (const scenes::TrackPose &slot : generator.Track().startingPositions) {
            const scenes::TrackBox box{slot.position, {2.6f, 5.0f}, slot.angle};
            const Vector2 l = scenes::TrackGeometry::ToLocal(box, p);
            const bool inside = std::fabs(l.x) <= 1.4f && l.y <= 2.7f && l.y >= -2.5f;
            const bool onLine = std::fabs(l.x) >= 1.2f || l.y >= 2.5f;
            if (inside && onLine)
                c = {236, 240, 255};
        }
        // The one rule the game reads: road pixels keep blue above green.
        if (c.b <= c.g + 4.0f)
            c.b = std::min(255.0f, c.g + 8.0f);
        if (c.b <= c.g)
            c.g = c.b - 8.0f;
    } else {
        const platform::Color plain = generator.Surroundings();
        const Rgb base{plain.r * 255.0f, plain.g * 255.0f, plain.b * 255.0f};
        const float dunes =
            ValueNoise(p, 18.0f, seed ^ 0x1234u) * 12.0f + ValueNoise(p, 3.5f, seed ^ 0x77u) * 5.0f;
        c = Shade(base, dunes + grain * 3.0f);
        const float scrub = ValueNoise(p, 2.5f, seed ^ 0x9e37u) + ValueNoise(p, 11.0f, seed ^ 0x4242u) * 0.6f;
        if (d > wallAt + 1.0f && scrub > 0.95f)
            c = grass ? Rgb{70, 104, 48} : Rgb{128, 128, 74};
        // Towards the picture's edge the ground settles into the plain colour the cameras clear to,
        // so the picture ends without a seam.
        const float edge = static_cast<float>(std::min(std::min(px, py), std::min(width - 1 - px, height - 1 - py))) / ppu;
        const float fade = std::clamp(edge / fadeWidth, 0.0f, 1.0f);
        const float keep = fade * fade * (3.0f - 2.0f * fade);
        c = {base.r + (c.r - base.r) * keep, base.g + (c.g - base.g) * keep, base.b + (c.b - base.b) * keep};
        // The truck's own track: packed ruts that show from afar where it will come through.
        const float truckAt = truckDistance[i];
        if (truckAt < truckPathHalfWidth) {
            const bool rut = std::fabs(truckAt - truckPathHalfWidth * 0.55f) < 0.35f;
            const Rgb ruts = grass ? Rgb{118, 108, 78} : Rgb{166, 134, 92};
            c = Shade(ruts, ValueNoise(p, 3.0f, seed ^ 0x7177u) * 5.0f + grain * 3.0f - (rut ? 14.0f : 0.0f));
        }
        if (d < wallAt - 0.6f) {
            // Packed dirt of the run-off, darker towards the road where cars cut the corners.
            const Rgb dirt = grass ? Rgb{128, 118, 84} : Rgb{172, 142, 100};
            c = Shade(dirt, ValueNoise(p, 4.0f, seed ^ 0x99u) * 6.0f + grain * 4.0f -
                                (wallAt - d < 2.0f ? 0.0f : 4.0f));
        } else if (d <= wallAt + 0.6f) {
            // A barrier of tyres, alternating dark and pale every metre.
            const bool dark = static_cast<int>(std::floor(s)) % 2 == 0;
            c = dark ? Rgb{60, 58, 52} : Rgb{214, 204, 182};
        }
        if (c.b > c.g)
            c.b = c.g;
    }
    std::uint8_t *out = &rgb[i * 3];
    out[0] = Byte(c.r);
    out[1] = Byte(c.g);
    out[2] = Byte(c.b);
    // Rounding can only bring blue and green level on the road if they were within half a step,
    // which the margins above rule out; keep the rule exact anyway.
    if (road && out[2] <= out[1])
        out[2] = static_cast<std::uint8_t>(std::min(255, out[1] + 1));
    if (!road && out[2] > out[1])
        out[2] = out[1];
}

bool GroundPainter::SavePng(const std::uint8_t *pixels, int w, int h, int stride,
                            const std::filesystem::path &file, std::string *error) {
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) {
        *error = std::string("cannot make a picture: ") + SDL_GetError();
        return false;
    }
    for (int y = 0; y < h; ++y) {
        std::copy_n(pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride),
                    static_cast<std::size_t>(w) * 3,
                    static_cast<std::uint8_t *>(surface->pixels) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch));
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok)
        *error = file.string() + ": cannot be written: " + IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

bool GroundPainter::SaveTiles(const std::filesystem::path &assetsRoot, std::string *error) const {
    for (const GroundTile &tile : generator.Tiles()) {
        const std::uint8_t *start = &rgb[(static_cast<std::size_t>(tile.y) * static_cast<std::size_t>(width) +
                                          static_cast<std::size_t>(tile.x)) *
                                         3];
        if (!SavePng(start, tile.width, tile.height, width * 3, assetsRoot / tile.imagePath, error))
            return false;
    }
    return true;
}

bool GroundPainter::SaveCover(const std::filesystem::path &file, std::string *error) const {
    // The whole picture shrunk to fit, each cover pixel the average of the pixels it covers, on a
    // background of the ground colour.
    std::vector<std::uint8_t> cover(static_cast<std::size_t>(coverWidth * coverHeight * 3), 0);
    const float scale = std::max(static_cast<float>(width) / (coverWidth - 8),
                                 static_cast<float>(height) / (coverHeight - 8));
    const float offsetX = (coverWidth - width / scale) * 0.5f;
    const float offsetY = (coverHeight - height / scale) * 0.5f;
    for (int cy = 0; cy < coverHeight; ++cy) {
        for (int cx = 0; cx < coverWidth; ++cx) {
            float sum[3] = {0, 0, 0};
            int n = 0;
            const int x0 = static_cast<int>((cx - offsetX) * scale),
                      x1 = static_cast<int>((cx + 1 - offsetX) * scale);
            const int y0 = static_cast<int>((cy - offsetY) * scale),
                      y1 = static_cast<int>((cy + 1 - offsetY) * scale);
            for (int y = std::max(0, y0); y < std::min(height, std::max(y1, y0 + 1)); ++y) {
                for (int x = std::max(0, x0); x < std::min(width, std::max(x1, x0 + 1)); ++x) {
                    const std::uint8_t *px =
                        &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x)) *
                             3];
                    for (int k = 0; k < 3; ++k)
                        sum[k] += px[k];
                    ++n;
                }
            }
            std::uint8_t *out = &cover[static_cast<std::size_t>((cy * coverWidth + cx) * 3)];
            const platform::Color plain = generator.Surroundings();
            const float fallback[3] = {plain.r * 255.0f, plain.g * 255.0f, plain.b * 255.0f};
            for (int k = 0; k < 3; ++k)
                out[k] = Byte(n > 0 ? sum[k] / static_cast<float>(n) : fallback[k]);
            // A thin dark frame.
            if (cx < 2 || cy < 2 || cx >= coverWidth - 2 || cy >= coverHeight - 2)
                out[0] = out[1] = out[2] = 40;
        }
    }
    return SavePng(cover.data(), coverWidth, coverHeight, coverWidth * 3, file, error);
}

} // namespace trackgen

namespace trackgen {

bool GroundPainter::SaveTruck(const std::filesystem::path &assetsRoot, std::string *error) const {
    const auto &trucks = generator.Track().trucks;
    if (trucks.empty())
        return true;
    const scenes::TrackImage &image = trucks.front().sprite->image;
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
            if (gap && (y < h / 5 || y >= h - h / 5))
                continue; // the hitch between cab and trailer is narrower than both
            if (edge < 2) {
                c = {30, 30, 34};
            } else if (x >= cabFrom) {
                c = {226, 96, 40}; // cab
                if (x > w - 10 && y > 4 && y < h - 5)
                    c = {60, 80, 104}; // windscreen
            } else if (edge < 6) {
                const bool dark = ((x + y) / 5) % 2 == 0;
                c = dark ? Rgb{34, 32, 30} : Rgb{240, 200, 40};
            } else {
                c = Shade({212, 214, 218}, ((x / 6) % 2 == 0) ? 0.0f : -10.0f); // ribbed roof
            }
            std::uint8_t *out = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
            out[0] = Byte(c.r);
            out[1] = Byte(c.g);
            out[2] = Byte(c.b);
            out[3] = 255;
        }
    }
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        *error = std::string("cannot make a picture: ") + SDL_GetError();
        return false;
    }
    for (int y = 0; y < h; ++y)
        std::copy_n(&rgba[static_cast<std::size_t>(y * w * 4)], static_cast<std::size_t>(w) * 4,
                    static_cast<std::uint8_t *>(surface->pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch));
    const std::filesystem::path file = assetsRoot / image.path;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok)
        *error = file.string() + ": cannot be written: " + IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace trackgen
