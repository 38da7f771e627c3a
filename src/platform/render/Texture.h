// Texture: an RGBA image whose pixels stay in memory on the CPU, so game code can read them (the
// road reader samples the track artwork under each car) and the renderer can upload them. A PNG is
// decoded by libpng straight into the texture's buffer (saving goes through SDL2_image); a file that cannot
// be read gives a logged message naming it and a null texture, never a crash.
//
// Pixel coordinates: x from the left, y from the BOTTOM row (GetPixel(0, 0) is the bottom-left
// pixel), matching sprite rectangles and texture coordinates (u right, v up). The raw buffer
// (Pixels) is in SDL's order instead: row 0 is the top row, 4 bytes per pixel R, G, B, A.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"

struct SDL_Surface;

namespace platform {

class Texture {
public:
    enum class FilterMode { Point, Bilinear };
    enum class WrapMode { Clamp, Repeat };

    // A width x height texture filled with one colour (sizes below 0 count as 0).
    Texture(int width, int height, Color fill = Color::Clear());
    // Tells the renderers to drop what they uploaded from this texture.
    ~Texture();
    Texture(const Texture&) = default;
    Texture& operator=(const Texture&) = delete;

    // Bounds on an image file from outside: its size on disk and its pixels, checked from the PNG
    // header before anything is decoded (a tiny file may claim a canvas of gigabytes). Four times
    // the largest ground tile we ship in each direction.
    static constexpr std::size_t kMaxFileBytes = 64u * 1024u * 1024u;
    static constexpr std::uint64_t kMaxPixels = 4096u * 4096u;

    // Reads a PNG, and only a PNG: the file must be named .png and is decoded as one whatever its
    // bytes claim. Null, with a logged message naming the file, on failure.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& path);
    // Same, but one shared texture per file while anyone holds it. Failures are not remembered.
    static std::shared_ptr<Texture> LoadShared(const std::filesystem::path& path);
    // LoadShared for several files at once: those not held yet are decoded side by side on worker
    // threads (a track's ground tiles), then shared as LoadShared shares them. Results in order.
    static std::vector<std::shared_ptr<Texture>>
    LoadSharedAll(const std::vector<std::filesystem::path>& paths);
    // What the pictures loaded from files and still held cost: their pixels as decoded (width *
    // height * 4, which is also what a renderer's copy of each takes), those of the pictures the
    // game reads (which keep a CPU copy besides) and the CPU copies kept right now (the read ones
    // and any not drawn yet).
    struct Footprint {
        std::size_t files = 0;
        std::size_t pixelBytes = 0;
        std::size_t readBytes = 0;
        std::size_t cpuBytes = 0;
    };
    static Footprint SharedFootprint();
    // From raw RGBA bytes, top row first (width * height * 4 of them). Null, logged, if the sizes
    // do not match.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgbaTopRowFirst);
    // Copies an SDL surface of any pixel format. Null, logged, on failure.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name = {});

    // Whether the game reads these pixels on the CPU (GetPixel, Sample, SavePng: the road reader
    // reads the ground). A texture that is only drawn gives its pixels up as soon as a renderer
    // holds its own copy, so a picture is not kept twice; reads after that see an empty image.
    // Textures made in code keep theirs; pictures loaded from files are only drawn unless the
    // loader says otherwise (the track scene marks its ground).
    bool cpuReadable = true;
    FilterMode filterMode = FilterMode::Bilinear; // what the renderer and Sample use
    WrapMode wrapMode = WrapMode::Clamp;          // coordinates outside the image
    std::string name;                             // file path or given name, for messages

    int Width() const { return width; }
    int Height() const { return height; }
    bool Empty() const { return width == 0 || height == 0; }

    // Unfiltered read of one pixel; outside the image the wrap mode applies. Clear for an empty
    // texture.
    Color GetPixel(int x, int y) const;
    // Filtered read at texture coordinates (0..1 across the image), pixel centres at (i + 0.5) / size.
    Color GetPixelBilinear(float u, float v) const;
    // GetPixelBilinear or the nearest pixel, after filterMode.
    Color Sample(float u, float v) const;
    // Writes one pixel; outside the image nothing happens.
    void SetPixel(int x, int y, Color color);

    // RGBA bytes, top row first, Width() * 4 bytes per row; null once given up (see cpuReadable).
    const uint8_t* Pixels() const { return pixels.empty() ? nullptr : pixels.data(); }
    bool HasPixels() const { return !pixels.empty(); }
    // Called by a renderer once it holds its own copy: a texture that is not cpuReadable frees its
    // pixels (the size, name and revision stay). The pixels are a cache of the file in that case.
    void ReleasePixelsIfUnread() const;
    int Pitch() const { return width * 4; }
    // Goes up with every change of the pixels, so a renderer knows when to upload again.
    uint32_t Revision() const { return revision; }

    // Writes the texture as a PNG; false, logged, on failure.
    bool SavePng(const std::filesystem::path& path) const;

private:
    Texture() = default;
    bool Resolve(int& x, int& y) const;

    int width = 0;
    int height = 0;
    mutable std::vector<uint8_t> pixels; // see ReleasePixelsIfUnread
    uint32_t revision = 0;
};

} // namespace platform
