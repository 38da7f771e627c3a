// Lays out a whole track from a closed centre line and a road width: walls along both road edges,
// checkpoints across the road at even arc-length spacing, their exits and spawn points, the
// starting grid just past the start line, the start line exit and the camera start, and the tiles
// of ground artwork. Checks that the result is drivable (walls that do not cross, checkpoint boxes
// that cover only their own stretch of road) and says why when it is not.
#pragma once

#include <string>
#include <vector>

#include "CentreLine.h"
#include "platform/core/Vector2.h"
#include "scenes/track/TrackData.h"

namespace trackgen {

struct GeneratorSettings {
    std::string name; // shown name
    std::string id;   // file stem of the outputs
    std::vector<platform::Vector2>
        points; // closed centre line in driving order; the first point is the start line
    float roadWidth = 14.0f;
    float dirtWidth = 6.0f; // dirt between each road edge and its wall
    float pixelsPerUnit = 8.0f;
    float checkpointSpacing = 32.0f; // wished spacing; the real one divides the length evenly
    int gridSize = 4;
    unsigned seed = 1;
    std::string theme = "desert"; // "desert" or "grass"
    int maxTile = 2048;           // largest side of one ground texture, in pixels
};

// One ground texture: its place in the whole picture (pixels, top-left origin).
struct GroundTile {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string imagePath; // relative to the assets root
};

class TrackGenerator {
public:
    // Depth of a checkpoint box along the road; the exit box is shifted by half of it, so the two
    // overlap by half their depth.
    static constexpr float checkpointDepth = 4.0f;
    // Half a car's length with room to spare: how far a car's centre must stay from a box for the
    // car to be clear of it.
    static constexpr float carClearance = 3.0f;
    static constexpr float gridRowGap = 6.0f;
    static constexpr float border = 12.0f; // picture beyond the walls

    explicit TrackGenerator(GeneratorSettings settings);

    // Lays the track out; false with the reason when the centre line cannot make a track.
    bool Build(std::string *error);

    const GeneratorSettings &Settings() const { return settings; }
    const CentreLine &Line() const { return line; }
    const scenes::TrackData &Track() const { return track; }
    const std::vector<GroundTile> &Tiles() const { return tiles; }
    // The whole picture: top-left world corner and size in pixels.
    platform::Vector2 PictureOrigin() const { return origin; }
    int PictureWidth() const { return pictureWidth; }
    int PictureHeight() const { return pictureHeight; }
    float StartLineArc() const { return 0.0f; }

private:
    GeneratorSettings settings;
    CentreLine line;
    scenes::TrackData track;
    std::vector<GroundTile> tiles;
    platform::Vector2 origin;
    int pictureWidth = 0;
    int pictureHeight = 0;

    scenes::TrackBox BoxAt(float s) const;
    scenes::TrackPose PoseAt(float s, float lateral) const;
    bool BuildWalls(std::string *error);
    bool BuildCheckpoints(std::string *error);
    bool BuildGrid(std::string *error);
    void BuildTiles();
};

} // namespace trackgen
