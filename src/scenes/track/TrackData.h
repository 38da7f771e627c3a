// Everything a track file describes, as plain values: what the track-scene builder turns into objects
// (ground sprites with their ray boxes, wall chains, checkpoint triggers, starting grid, decor, trucks).
// World units are metres in the plane z = 0, y up; angles are degrees counter-clockwise about z.
// Filled in by TrackFile, which has checked every value, so a consumer needs no further validation.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"

namespace scenes {

// The one track format version this code reads and writes.
inline constexpr int TrackFormatVersion = 1;

// A PNG inside the assets folder.
struct TrackImage {
    std::string path;           // as written in the file: relative to the assets root, '/' separated
    std::filesystem::path file; // resolved on disk, symlinks followed; always inside the assets root
    int width = 0;              // texture size in pixels, read from the PNG header
    int height = 0;
};

// A placement: a point and a heading. A car placed with angle a has its nose (local +y) turned a
// degrees counter-clockwise from world +y; angle 0 faces up the map.
struct TrackPose {
    platform::Vector2 position;
    float angle = 0.0f;
};

// An oriented rectangle: size.x runs along the box's local x axis, size.y along its local y axis,
// both turned by angle about center. Checkpoint boxes use local +y as the driving direction.
struct TrackBox {
    platform::Vector2 center;
    platform::Vector2 size;
    float angle = 0.0f;
};

// A rectangle of texture pixels, origin at the top-left pixel of the PNG, rows counted downwards.
struct TrackPixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

enum class SpritePacking {
    Rectangle, // the sprite uses its whole rectangle; the road reader samples it
    Tight,     // only part of the rectangle is artwork; the road reader treats it as off road
};

// A ground sprite: track artwork that the ground ray reads the road from.
struct GroundSprite {
    TrackImage image;
    platform::Vector2 position; // world position of the pivot
    float pixelsPerUnit = 1.0f;
    platform::Vector2 pivot{0.5f, 0.5f}; // fraction of sourceRect, (0, 0) bottom-left, (1, 1) top-right
    int order = 0;                       // sorting order; lower draws first
    TrackPixelRect sourceRect;           // the whole texture unless the file gives one
    SpritePacking packing = SpritePacking::Rectangle;
    platform::Color color; // tint
    TrackBox box;          // the ray collider: world rectangle, angle always 0
    // Whether the road is read from this sprite: it gets the ground box the ground ray hits and its
    // pixels stay readable. Artwork laid over the surface sprites (finer detail, drawn only) is
    // false: the ray passes through it to the surface below.
    bool surface = true;
};

// A wall polyline; becomes a Box2D chain (a loop when closed).
struct TrackWall {
    std::vector<platform::Vector2> points;
    bool closed = true;
};

// One way through a checkpoint: the area a car driving the right way enters first (trigger), the
// overlapping area it reaches second (exit), and where a car that dies after it is put back.
struct CheckpointRoute {
    TrackBox trigger;
    TrackBox exit;
    std::optional<TrackPose> spawn;
};

// A checkpoint in driving order. Its own boxes are its first route; alternatives, when present, are
// further routes (a fork) that all count as this same checkpoint.
struct TrackCheckpoint : CheckpointRoute {
    std::vector<CheckpointRoute> alternatives;
};

// A scenery sprite with no effect on driving.
struct DecorSprite {
    TrackImage image;
    platform::Vector2 position;
    float angle = 0.0f;
    platform::Vector2 scale{1.0f, 1.0f};
    int order = 0;
    float pixelsPerUnit = 16.0f;
    platform::Color color;
};

// Curve through a truck's waypoints; the values match the truck component's path type numbers.
enum class TruckCurve { Linear = 0, CatmullRom = 1, Bezier = 2 };

struct TruckSprite {
    TrackImage image;
    float pixelsPerUnit = 16.0f;
    int order = 0;
};

// A truck that drives a closed loop through its waypoints for ever.
struct TrackTruck {
    std::vector<platform::Vector2> waypoints; // in driving order, at least two
    float lapTime = 1.0f;                     // seconds for one loop
    TruckCurve curve = TruckCurve::CatmullRom;
    bool lookAhead = true; // turn along the path
    TrackPose start;       // where the truck is when the scene loads; default the first waypoint
    std::optional<TruckSprite> sprite;
    std::optional<platform::Vector2>
        colliderSize; // box collider size; none = the truck collides with nothing
};

struct TrackData {
    int version = TrackFormatVersion;
    std::string name; // shown name, also the name of the track's high-score table
    std::optional<TrackImage> cover;
    // The colour every race camera clears to, so the world beyond the ground artwork reads as more of
    // the same ground; none leaves the cameras' own colour.
    std::optional<platform::Color> background;
    // The look and sound family of the track ("desert", "grass"): a key of tuning.json's "ambience"
    // table, whose loop is the race's atmosphere. None keeps the menus' atmosphere.
    std::optional<std::string> theme;
    std::vector<GroundSprite> ground; // at least one
    std::vector<TrackWall> walls;
    std::vector<TrackCheckpoint>
        checkpoints; // driving order, entry 0 is the start and finish line; at least two
    std::vector<TrackPose> startingPositions; // car i starts at entry i; at least two
    platform::Vector2 startLineExit; // a point past the start line, on the side reached after crossing it
    platform::Vector2 cameraStartingPosition;
    std::vector<DecorSprite> decor;
    std::vector<TrackTruck> trucks;
};

} // namespace scenes
