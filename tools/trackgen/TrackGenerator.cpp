#include "TrackGenerator.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "WallTracer.h"
#include "scenes/track/TrackGeometry.h"

namespace trackgen {

using platform::Vector2;
using scenes::TrackBox;
using scenes::TrackGeometry;
using scenes::TrackPose;

namespace {

// The walls follow the traced corridor edge to within this, and no two of their points are
// closer than the physics engine can tell apart.
constexpr float wallTolerance = 0.02f;
constexpr float wallMinSegment = 0.05f;

std::string At(Vector2 p) {
    std::ostringstream out;
    out.precision(0);
    out << std::fixed << " (at " << p.x << ", " << p.y << ")";
    return out.str();
}

std::string Metres(float v) {
    std::ostringstream out;
    out.precision(1);
    out << std::fixed << v << " m";
    return out.str();
}

Vector2 LeftOf(Vector2 direction) {
    return {-direction.y, direction.x};
}

} // namespace

TrackGenerator::TrackGenerator(GeneratorSettings settings_) : settings(std::move(settings_)) {}

platform::Color TrackGenerator::Surroundings() const {
    // The plain ground colour of the theme, which the painter fades the picture's border into.
    return settings.theme == "grass" ? platform::Color{104 / 255.0f, 142 / 255.0f, 66 / 255.0f, 1.0f}
                                     : platform::Color{201 / 255.0f, 172 / 255.0f, 118 / 255.0f, 1.0f};
}

TrackBox TrackGenerator::BoxAt(int route, float s) const {
    // Across the whole corridor between the walls, a little short of them.
    return TrackBox{layout->PositionAt(route, s),
                    {2.0f * CorridorHalfWidth() - 0.5f, checkpointDepth},
                    TrackGeometry::HeadingOf(layout->DirectionAt(route, s))};
}

TrackPose TrackGenerator::PoseAt(int route, float s, float lateral) const {
    const Vector2 dir = layout->DirectionAt(route, s);
    return TrackPose{layout->PositionAt(route, s) + LeftOf(dir) * lateral, TrackGeometry::HeadingOf(dir)};
}

scenes::CheckpointRoute TrackGenerator::RouteAt(int route, float s) const {
    scenes::CheckpointRoute r;
    r.trigger = BoxAt(route, s);
    r.exit = BoxAt(route, s + checkpointDepth * 0.5f);
    r.spawn = PoseAt(route, s + spawnAhead, 0.0f);
    return r;
}

bool TrackGenerator::BoxClear(int route, float s) const {
    // A box must cover only its own stretch of road: a car elsewhere that touched it would pass a
    // checkpoint it never reached.
    const TrackBox trigger = BoxAt(route, s), exit = BoxAt(route, s + checkpointDepth * 0.5f);
    const float reach = trigger.size.x * 0.5f + checkpointDepth * 2.0f;
    const float half = settings.roadWidth * 0.5f;
    for (int r = 0; r < layout->RouteCount(); ++r) {
        const LayoutRoute& other = layout->Route(r);
        for (float t = 0.0f; t <= other.length; t += other.step * 2.0f) {
            if (layout->NetworkDistance(route, s, r, t) <= reach) continue;
            const Vector2 c = layout->PositionAt(r, t);
            const Vector2 side = LeftOf(layout->DirectionAt(r, t)) * half;
            for (Vector2 p : {c, c + side, c - side})
                if (TrackGeometry::Contains(trigger, p) || TrackGeometry::Contains(exit, p)) return false;
        }
    }
    return true;
}

std::vector<float> TrackGenerator::Candidates(int route, float earliest) const {
    // Checkpoints stand on straights only: there the box lies square across the road and the spawn
    // point past it faces down the road with room to get going before the next corner.
    std::vector<float> out;
    for (const StraightSpan& span : layout->Route(route).straights) {
        float s = std::max(span.from + straightEntry, span.from < earliest ? earliest : 0.0f);
        while (s + spawnAhead + 1.0f <= span.to) {
            float at = s;
            while (at + spawnAhead + 1.0f <= span.to && !BoxClear(route, at)) at += 1.0f;
            if (at + spawnAhead + 1.0f > span.to) break;
            out.push_back(at);
            s = at + settings.checkpointSpacing;
        }
    }
    return out;
}

bool TrackGenerator::Build(std::string* error) {
    track = {};
    track.name = settings.name;
    track.cover = scenes::TrackImage{"sprites/tracks/" + settings.id + "_cover.png", {}, 0, 0};
    track.background = Surroundings();
    track.theme = settings.theme;
    if (!settings.pieces.empty()) {
        layout = TrackLayout::FromPieces(settings.start, settings.heading, settings.pieces, settings.branches,
                                         error);
        if (!layout || !layout->AddCuts(settings.cuts, error)) return false;
    } else {
        layout = TrackLayout::FromCentreLine(settings.points);
        // A smoothed centre line has no corner pieces: its tightest bend must leave room for the
        // inner wall.
        const LayoutRoute& line = layout->Route(0);
        const float offset = CorridorHalfWidth();
        for (std::size_t i = 0; i < line.curvature.size(); ++i) {
            const float k = line.curvature[i];
            if (k * (offset + 1.0f) >= 1.0f) {
                const float s = static_cast<float>(i) * line.step;
                *error = "the centre line bends with a radius of " + Metres(1.0f / k) + " near " + Metres(s) +
                         " from the start" + At(line.samples[i]) + "; the road and its dirt need at least " +
                         Metres(offset + 1.0f);
                return false;
            }
        }
    }
    if (!layout->CheckClearance(settings.roadWidth, CorridorHalfWidth(), error)) return false;
    MeasurePicture();
    if (!BuildWalls(error) || !BuildGrid(error)) return false;
    if (!(settings.pieces.empty() ? BuildEvenCheckpoints(error) : BuildCheckpoints(error))) return false;
    BuildTrucks();
    BuildTiles();
    return true;
}

void TrackGenerator::MeasurePicture() {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const LayoutRoute& r : layout->Routes()) {
        for (Vector2 p : r.samples) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
    for (const TruckSettings& t : settings.trucks) {
        for (Vector2 p : t.waypoints) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
    const float margin = CorridorHalfWidth() + border;
    minX -= margin;
    minY -= margin;
    maxX += margin;
    maxY += margin;
    const float ppu = settings.pixelsPerUnit;
    pictureWidth = static_cast<int>(std::ceil((maxX - minX) * ppu));
    pictureHeight = static_cast<int>(std::ceil((maxY - minY) * ppu));
    origin = {minX, maxY};
    field = std::make_unique<CorridorField>(*layout, origin, pictureWidth, pictureHeight, ppu,
                                            CorridorHalfWidth() + 14.0f, settings.roadWidth * 0.5f,
                                            CorridorHalfWidth());
}

bool TrackGenerator::BuildWalls(std::string* error) {
    for (std::vector<Vector2>& loop :
         WallTracer::Trace(*field, CorridorHalfWidth(), wallTolerance, wallMinSegment))
        track.walls.push_back({std::move(loop), true});
    if (track.walls.size() < 2) {
        *error = "the corridor has no inside: its walls make " + std::to_string(track.walls.size()) +
                 " closed line(s), a loop needs at least 2";
        return false;
    }
    return true;
}

bool TrackGenerator::BuildCheckpoints(std::string* error) {
    const float earliest = checkpointDepth + carClearance + 3.0f +
                           gridRowGap * static_cast<float>((settings.gridSize - 1) / 2) + carClearance +
                           checkpointDepth * 0.5f + 1.0f;
    struct Placed {
        float arc;
        scenes::TrackCheckpoint checkpoint;
    };
    std::vector<Placed> placed;
    scenes::TrackCheckpoint line;
    static_cast<scenes::CheckpointRoute&>(line) = RouteAt(0, 0.0f);
    placed.push_back({0.0f, line});
    std::vector<float> main = Candidates(0, earliest);
    const float loop = layout->Route(0).length;
    // Nothing may stand too near the start line from behind either, nor on a stretch a cut leaves
    // out (a car taking the cut would miss it).
    std::erase_if(main, [&](float s) {
        return s > loop - spawnAhead - checkpointDepth || layout->InsideCut(s - checkpointDepth * 0.5f) ||
               layout->InsideCut(s + spawnAhead);
    });
    std::vector<bool> taken(main.size(), false);
    for (int b = 1; b < layout->RouteCount(); ++b) {
        const LayoutRoute& branch = layout->Route(b);
        // Both ways of a fork share one checkpoint, one route each: a car on either passes it.
        const std::vector<float> side = Candidates(b, 0.0f);
        std::optional<float> here;
        for (std::size_t i = 0; i < main.size(); ++i) {
            if (!layout->InsideFork(main[i], branch)) continue;
            if (!here) here = main[i];
            taken[i] = true;
        }
        if (!here || side.empty()) {
            *error = "branch " + std::to_string(b - 1) + ": no straight on " +
                     (here ? "the branch" : "the main route between fork and join") +
                     " has room for a checkpoint clear of the other way; both ways need one";
            return false;
        }
        scenes::TrackCheckpoint fork;
        static_cast<scenes::CheckpointRoute&>(fork) = RouteAt(0, *here);
        fork.alternatives.push_back(RouteAt(b, side.front()));
        placed.push_back({*here, fork});
    }
    for (std::size_t i = 0; i < main.size(); ++i)
        if (!taken[i]) placed.push_back({main[i], scenes::TrackCheckpoint{RouteAt(0, main[i]), {}}});
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.arc < b.arc; });
    if (placed.size() < 3) {
        *error = "only " + std::to_string(placed.size()) +
                 " checkpoint(s) fit on the straights; a track needs at least 3: lengthen straights";
        return false;
    }
    for (Placed& p : placed) track.checkpoints.push_back(std::move(p.checkpoint));
    return true;
}

bool TrackGenerator::BuildEvenCheckpoints(std::string* error) {
    const float length = layout->Route(0).length;
    const int count = std::max(3, static_cast<int>(std::lround(length / settings.checkpointSpacing)));
    const float spacing = length / static_cast<float>(count);
    for (int k = 0; k < count; ++k) {
        const float s = spacing * static_cast<float>(k);
        if (!BoxClear(0, s)) {
            *error =
                "checkpoint " + std::to_string(k) + " (at " + Metres(s) +
                ") reaches across to another stretch of road; move those parts of the centre line apart or "
                "change checkpointSpacing";
            return false;
        }
        track.checkpoints.push_back(scenes::TrackCheckpoint{RouteAt(0, s), {}});
    }
    const float lastRow =
        checkpointDepth + carClearance + 3.0f + gridRowGap * static_cast<float>((settings.gridSize - 1) / 2);
    if (lastRow + carClearance >= spacing - checkpointDepth * 0.5f - 1.0f) {
        *error = "the starting grid (" + Metres(lastRow + carClearance) +
                 " past the start line) does not fit before the next checkpoint at " + Metres(spacing) +
                 "; raise checkpointSpacing or shrink the grid";
        return false;
    }
    return true;
}

bool TrackGenerator::BuildGrid(std::string* error) {
    // Cars start past the start line, clear of both of its boxes: the first right-way crossing then
    // ends the first lap, and no trigger fires while the grid stands still.
    const float frontRow = checkpointDepth + carClearance + 3.0f;
    const float lateral = settings.roadWidth * 0.25f;
    const float lastRow = frontRow + gridRowGap * static_cast<float>((settings.gridSize - 1) / 2);
    // Beyond the reach of the start line's exit box by more than the box itself, so that a car
    // destroyed while still in the exit box is nearer the line than this point: it keeps the lap it
    // has just completed (it is put back past the line, at the start line's spawn point).
    const float exitAt = 2.0f * (checkpointDepth + carClearance) + 2.0f;
    if (!settings.pieces.empty()) {
        const float first = layout->Route(0).straights.front().to;
        const float needed = std::max(lastRow + carClearance, exitAt);
        if (needed > first) {
            *error = "pieces[0]: the start straight (" + Metres(first) +
                     ") is shorter than the grid and start line need (" + Metres(needed) + ")";
            return false;
        }
    }
    for (int i = 0; i < settings.gridSize; ++i) {
        const float s = frontRow + gridRowGap * static_cast<float>(i / 2);
        track.startingPositions.push_back(PoseAt(0, s, (i % 2 == 0) ? lateral : -lateral));
    }
    track.startLineExit = layout->PositionAt(0, exitAt);
    Vector2 sum;
    for (const TrackPose& p : track.startingPositions) sum += p.position;
    track.cameraStartingPosition = sum / static_cast<float>(track.startingPositions.size());
    return true;
}

void TrackGenerator::BuildTrucks() {
    for (const TruckSettings& t : settings.trucks) {
        scenes::TrackTruck truck;
        // The path starts where the truck stands and runs through the rest back to it.
        truck.start = {t.waypoints.front(), TrackGeometry::HeadingOf(t.waypoints[1] - t.waypoints[0])};
        truck.waypoints.assign(t.waypoints.begin() + 1, t.waypoints.end());
        truck.lapTime = t.lapTime;
        truck.curve = scenes::TruckCurve::CatmullRom;
        truck.lookAhead = true;
        const int w = static_cast<int>(std::ceil(t.size.x * truckPixelsPerUnit));
        const int h = static_cast<int>(std::ceil(t.size.y * truckPixelsPerUnit));
        truck.sprite =
            scenes::TruckSprite{{TruckImagePath(), {}, w, h}, static_cast<float>(truckPixelsPerUnit), 20};
        truck.colliderSize = t.size;
        track.trucks.push_back(std::move(truck));
    }
}

void TrackGenerator::BuildTiles() {
    const float ppu = settings.pixelsPerUnit;
    const int nx = (pictureWidth + settings.maxTile - 1) / settings.maxTile;
    const int ny = (pictureHeight + settings.maxTile - 1) / settings.maxTile;
    for (int ty = 0; ty < ny; ++ty) {
        for (int tx = 0; tx < nx; ++tx) {
            GroundTile tile;
            tile.x = pictureWidth * tx / nx;
            tile.y = pictureHeight * ty / ny;
            tile.width = pictureWidth * (tx + 1) / nx - tile.x;
            tile.height = pictureHeight * (ty + 1) / ny - tile.y;
            // Built piece by piece: GCC 12 at -O2 warns falsely (-Wrestrict) on one long chain of +.
            tile.imagePath = "sprites/tracks/";
            tile.imagePath += settings.id;
            tile.imagePath += "_ground";
            if (nx * ny > 1) {
                tile.imagePath += '_';
                tile.imagePath += std::to_string(ty);
                tile.imagePath += '_';
                tile.imagePath += std::to_string(tx);
            }
            tile.imagePath += ".png";
            scenes::GroundSprite sprite;
            sprite.image = {tile.imagePath, {}, tile.width, tile.height};
            const Vector2 size{tile.width / ppu, tile.height / ppu};
            sprite.position = {origin.x + tile.x / ppu + size.x * 0.5f,
                               origin.y - tile.y / ppu - size.y * 0.5f};
            sprite.pixelsPerUnit = ppu;
            sprite.order = -100;
            sprite.sourceRect = {0, 0, tile.width, tile.height};
            sprite.box = {sprite.position, size, 0.0f};
            track.ground.push_back(sprite);
            tiles.push_back(tile);
        }
    }
}

} // namespace trackgen
