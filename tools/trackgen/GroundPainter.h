// Paints a generated track's ground: the surface picture the road reader reads, the detail artwork
// drawn over it near the road, the cover picture and, when asked, a menu background.
//
// The surface picture (the ground tiles) is laid on the track's own pixel grid. Its colours carry
// the game rule that a pixel is road when its blue is greater than its green, exactly where the
// road is: road pixels a flat asphalt with blue above green, everything else green at or above
// blue. Far from the road, where nothing covers it, it is also the picture the player sees.
//
// The detail artwork is painted at twice the surface resolution, anti-aliased (every edge is
// blended by how much of a texel it covers), in square cells of 4 m that cover the road, its dirt,
// the tyre barrier, the trucks' tracks and the decorations (rocks, bushes, trees, tyre stacks,
// barrier blocks, buildings, a grandstand). Only cells with something to show are painted; they are
// packed into atlas pages, each cell with a one-texel border of its real surroundings so a filtered
// copy shows no seam. They are drawn over the surface and are not read (the ground ray passes
// through them), so blending an edge never moves the road by a pixel.
//
// Noise comes from the track's seed, so the same input paints the same pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "TrackGenerator.h"

namespace trackgen {

struct MenuBackground {
    std::string image;        // relative to the assets root
    platform::Vector2 centre; // world point at the picture's centre
    float width = 60.0f;      // metres across
};

class GroundPainter {
public:
    static constexpr int coverWidth = 256;
    static constexpr int coverHeight = 144;
    static constexpr int menuWidth = 960;
    static constexpr int menuHeight = 540;
    // Metres over which the ground fades into the plain surroundings colour at the picture's edge.
    static constexpr float fadeWidth = 14.0f;
    // Detail texels per surface pixel along each axis, and the side of a detail cell in surface
    // pixels (4 m at 8 px/m: small cells follow the road closely, so few texels are spent on plain
    // ground).
    static constexpr int detailFactor = 2;
    static constexpr int cellPixels = 32;
    // Neighbouring cells of a row are painted and drawn as one strip of up to maxRun cells. Strips
    // are packed in rows into atlas pages of at most pageSize texels a side, each with a one-texel
    // border that only the filter reads.
    static constexpr int maxRun = 15;
    static constexpr int pageSize = 1024; // small pages decode side by side when a track loads

    explicit GroundPainter(const TrackGenerator& generator);

    void Paint();
    // Adds the detail cells as drawn-only ground sprites over the surface tiles.
    void AddArtwork(scenes::TrackData& track) const;
    // Writes every ground tile and atlas page below assetsRoot; false with the reason on failure.
    bool SaveTiles(const std::filesystem::path& assetsRoot, std::string* error) const;
    bool SaveCover(const std::filesystem::path& file, std::string* error) const;
    bool SaveMenuBackground(const std::filesystem::path& assetsRoot, const MenuBackground& menu,
                            std::string* error) const;
    // The picture of the track's trucks (seen from above, cab towards +x), when it has any.
    bool SaveTruck(const std::filesystem::path& assetsRoot, std::string* error) const;

    int DetailStripCount() const { return static_cast<int>(cells.size()); }
    // Bytes of the track's textures as the game holds them: the surface twice (the road reader's
    // copy and the drawn one), the atlas pages once (drawn only), 4 bytes a pixel.
    std::size_t TextureBytes() const;

    struct Rgb {
        float r, g, b;
    };
    // Where a point lies against the nearest centre line.
    struct Place {
        float d = 1e9f;    // metres to the centre line
        float lateral = 0; // signed, left of the driving direction positive
        float arc = 0;     // metres along the route
        int route = 0;
    };
    enum class DecorKind { Rock, Bush, Tree, TyreStack, Blocks, Building, Grandstand };
    struct Decor {
        DecorKind kind;
        platform::Vector2 centre;
        float radius;           // bounding circle of the body
        float angle;            // radians; along the road for blocks and buildings
        platform::Vector2 size; // half extents of boxes
        std::uint32_t seed;
    };

private:
    struct Cell {
        int x, y, w, h;           // surface pixels
        int page, atlasX, atlasY; // top-left of its place in the page, border included
    };
    struct Page {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgb;
    };

    const TrackGenerator& generator;
    int width;
    int height;
    // Half the width of the track a truck leaves on the ground, metres.
    static constexpr float truckPathHalfWidth = 2.2f;
    static constexpr float tyreRadius = 0.31f;
    static constexpr float tyreSpacing = 0.64f;
    static constexpr float hashCell = 2.0f; // metres, buckets of tyres and decorations

    std::vector<std::uint8_t> rgb;    // whole surface picture, rows top to bottom
    std::vector<float> truckDistance; // per surface pixel: metres to the nearest truck's path
    std::vector<std::pair<platform::Vector2, platform::Vector2>> truckSegments;
    std::vector<platform::Vector2> tyres;
    std::vector<Decor> decor;
    int hashWidth = 0, hashHeight = 0;
    std::vector<std::vector<std::uint32_t>> tyreHash, decorHash;
    std::vector<Cell> cells;
    std::vector<char> cellUsed; // per cell of the surface grid, row by row
    int cellColumns = 0, cellRows = 0;
    std::vector<Page> pages;

    // Per route and centre-line sample: the radians the road has turned since the route's start
    // (left positive), which gives the length run along any line beside the centre line.
    std::vector<std::vector<float>> turning;

    void MeasureTurning();
    float TurningAt(int route, float arc) const;
    void MeasureTruckPaths();
    void PlaceTyres();
    void PlaceDecor();
    void Bucket();
    void ChooseCells();

    Place PlaceAt(platform::Vector2 p) const;
    float TruckDistanceAt(platform::Vector2 p) const;
    float FieldDistanceAt(platform::Vector2 p) const;
    bool Clear(platform::Vector2 p, float radius) const;
    // The artwork's colour at p, which lies at `at` against the road; texel is the size of the texel
    // being painted (metres), the width over which edges are blended.
    Rgb Art(platform::Vector2 p, const Place& at, float texel) const;
    Rgb DecorColour(const Decor& o, platform::Vector2 p, float texel, float* cover) const;
    float DecorShadow(const Decor& o, platform::Vector2 p, float texel) const;
    Rgb Surroundings(platform::Vector2 p, float texel) const;
    Rgb Road(platform::Vector2 p, const Place& at, float texel) const;
    void Colour(int px, int py);
    bool Covered(int px, int py) const; // under detail artwork, and so are its neighbours
    void PaintCell(const Cell& cell);
    static bool SavePng(const std::uint8_t* pixels, int w, int h, int stride,
                        const std::filesystem::path& file, std::string* error);
    std::string PagePath(int page) const;
};

} // namespace trackgen
