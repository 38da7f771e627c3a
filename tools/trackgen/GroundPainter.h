// Paints a generated track's ground artwork and cover picture. The colours carry the game rule that
// a pixel is road when its blue is greater than its green: everything painted on the road (asphalt,
// kerbs, lines, the start line) keeps blue above green, everything off it keeps green at or above
// blue. Noise comes from the track's seed, so the same input paints the same pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "TrackGenerator.h"

namespace trackgen {

class GroundPainter {
public:
    static constexpr int coverWidth = 256;
    static constexpr int coverHeight = 144;
    // Metres over which the ground fades into the plain surroundings colour at the picture's edge.
    static constexpr float fadeWidth = 14.0f;

    explicit GroundPainter(const TrackGenerator &generator);

    void Paint();
    // Writes every ground tile below assetsRoot at its image path; false with the reason on failure.
    bool SaveTiles(const std::filesystem::path &assetsRoot, std::string *error) const;
    bool SaveCover(const std::filesystem::path &file, std::string *error) const;
    // The picture of the track's trucks (seen from above, cab towards +x), when it has any.
    bool SaveTruck(const std::filesystem::path &assetsRoot, std::string *error) const;

private:
    const TrackGenerator &generator;
    int width;
    int height;
    // Half the width of the track a truck leaves on the ground, metres.
    static constexpr float truckPathHalfWidth = 2.2f;

    std::vector<std::uint8_t> rgb; // whole picture, rows top to bottom
    std::vector<float> truckDistance; // per pixel: metres to the nearest truck's path

    void MeasureTruckPaths();

    void Colour(int px, int py);
    static bool SavePng(const std::uint8_t *pixels, int w, int h, int stride,
                        const std::filesystem::path &file, std::string *error);
};

} // namespace trackgen
