// Lays out a whole track from its pieces (or an old closed centre line) and a road width: walls round
// the drivable corridor of every route, checkpoints across the road on the straights (one shared by
// both ways of a fork), their exits and spawn points, the starting grid just past the start line, the
// start line exit and the camera start, trucks, the surroundings colour and the tiles of ground
// artwork. Checks that the result is drivable (pieces that close, roads that keep apart, checkpoint
// boxes that cover only their own stretch of road) and says why when it is not.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <memory>

#include "CorridorField.h"
#include "TrackLayout.h"
#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "scenes/track/TrackData.h"

namespace trackgen {

// A truck that drives a loop through its waypoints; the generator paints its picture.
struct TruckSettings {
    std::vector<platform::Vector2> waypoints;
    float lapTime = 20.0f;              // seconds per loop
    platform::Vector2 size{7.0f, 2.8f}; // length and width in metres; also its collider
};

struct GeneratorSettings {
    std::string name; // shown name
    std::string id;   // file stem of the outputs
    // Either pieces (with optional branches) from a start point and heading ...
    std::vector<TrackPiece> pieces;
    std::vector<TrackBranch> branches;
    std::vector<TrackCut> cuts; // dirt strips across the main route (pieces only)
    platform::Vector2 start;
    float heading = 0.0f; // degrees, 0 faces +x, counter-clockwise
    // ... or a closed centre line in driving order whose first point is the start line.
    std::vector<platform::Vector2> points;
    float roadWidth = 11.0f;
    float dirtWidth = 4.0f; // dirt between each road edge and its wall
    float pixelsPerUnit = 8.0f;
    float checkpointSpacing = 32.0f; // wished spacing; the real one divides the length evenly
    int gridSize = 4;
    unsigned seed = 1;
    std::string theme = "desert"; // "desert" or "grass"
    int maxTile = 1024; // largest side of one ground texture, in pixels (smaller tiles decode side by side)
    std::vector<TruckSettings> trucks;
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
    static constexpr float border = 20.0f; // picture beyond the corridor
    // Where the first checkpoint of a straight stands past its start, and how far a spawn point
    // lies past its checkpoint.
    static constexpr float straightEntry = 4.0f;
    static constexpr float spawnAhead = checkpointDepth + carClearance + 1.0f;
    static constexpr int truckPixelsPerUnit = 16;

    explicit TrackGenerator(GeneratorSettings settings);

    // Lays the track out; false with the reason when the centre line cannot make a track.
    bool Build(std::string* error);

    const GeneratorSettings& Settings() const { return settings; }
    const TrackLayout& Layout() const { return *layout; }
    const CorridorField& Field() const { return *field; }
    float CorridorHalfWidth() const { return settings.roadWidth * 0.5f + settings.dirtWidth; }
    // The colour of the ground far from the road, which the picture's border fades into.
    platform::Color Surroundings() const;
    std::string TruckImagePath() const { return "sprites/tracks/" + settings.id + "_truck.png"; }
    const scenes::TrackData& Track() const { return track; }
    const std::vector<GroundTile>& Tiles() const { return tiles; }
    // The whole picture: top-left world corner and size in pixels.
    platform::Vector2 PictureOrigin() const { return origin; }
    int PictureWidth() const { return pictureWidth; }
    int PictureHeight() const { return pictureHeight; }
    float StartLineArc() const { return 0.0f; }

private:
    GeneratorSettings settings;
    std::optional<TrackLayout> layout;
    std::unique_ptr<CorridorField> field;
    scenes::TrackData track;
    std::vector<GroundTile> tiles;
    platform::Vector2 origin;
    int pictureWidth = 0;
    int pictureHeight = 0;

    scenes::TrackBox BoxAt(int route, float s) const;
    scenes::TrackPose PoseAt(int route, float s, float lateral) const;
    scenes::CheckpointRoute RouteAt(int route, float s) const;
    bool BoxClear(int route, float s) const;
    std::vector<float> Candidates(int route, float earliest) const;
    void MeasurePicture();
    bool BuildWalls(std::string* error);
    bool BuildCheckpoints(std::string* error);
    bool BuildEvenCheckpoints(std::string* error);
    bool BuildGrid(std::string* error);
    void BuildTrucks();
    void BuildTiles();
};

} // namespace trackgen
