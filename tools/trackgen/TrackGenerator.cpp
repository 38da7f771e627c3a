#include "TrackGenerator.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "scenes/track/TrackGeometry.h"

namespace trackgen {

using platform::Vector2;
using scenes::TrackBox;
using scenes::TrackGeometry;
using scenes::TrackPose;

namespace {

constexpr float sampleStep = 0.5f;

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

// Proper crossing of segments ab and cd (touching at an end does not count).
bool Cross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    const float d1 = Vector2::Cross(b - a, c - a), d2 = Vector2::Cross(b - a, d - a);
    const float d3 = Vector2::Cross(d - c, a - c), d4 = Vector2::Cross(d - c, b - c);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

float PointSegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    const float t = len2 > 0 ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Vector2::Distance(p, a + ab * t);
}

// Douglas-Peucker on a closed polyline: keeps the points needed to stay within tolerance, so the
// straights of a wall become a handful of chain vertices.
std::vector<Vector2> Simplify(const std::vector<Vector2> &loop, float tolerance) {
    const std::size_t n = loop.size();
    std::size_t far = 0;
    for (std::size_t i = 1; i < n; ++i)
        if (Vector2::Distance(loop[i], loop[0]) > Vector2::Distance(loop[far], loop[0]))
            far = i;
    std::vector<bool> keep(n, false);
    keep[0] = keep[far] = true;
    std::vector<std::pair<std::size_t, std::size_t>> todo{{0, far}, {far, n}};
    while (!todo.empty()) {
        auto [from, to] = todo.back();
        todo.pop_back();
        const Vector2 a = loop[from], b = loop[to % n];
        float worst = 0;
        std::size_t at = from;
        for (std::size_t i = from + 1; i < to; ++i) {
            const float d = PointSegmentDistance(loop[i], a, b);
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        if (worst > tolerance) {
            keep[at] = true;
            todo.push_back({from, at});
            todo.push_back({at, to});
        }
    }
    std::vector<Vector2> out;
    for (std::size_t i = 0; i < n; ++i)
        if (keep[i])
            out.push_back(loop[i]);
    return out;
}

} // namespace

TrackGenerator::TrackGenerator(GeneratorSettings settings_)
    : settings(std::move(settings_)), line(settings.points, sampleStep) {}

TrackBox TrackGenerator::BoxAt(float s) const {
    // Across the whole corridor between the walls, a little short of them.
    return TrackBox{line.PositionAt(s),
                    {settings.roadWidth + 2.0f * settings.dirtWidth - 0.5f, checkpointDepth},
                    TrackGeometry::HeadingOf(line.DirectionAt(s))};
}

TrackPose TrackGenerator::PoseAt(float s, float lateral) const {
    const Vector2 dir = line.DirectionAt(s);
    return TrackPose{line.PositionAt(s) + LeftOf(dir) * lateral, TrackGeometry::HeadingOf(dir)};
}

bool TrackGenerator::Build(std::string *error) {
    track = {};
    track.name = settings.name;
    track.cover = scenes::TrackImage{"sprites/tracks/" + settings.id + "_cover.png", {}, 0, 0};
    return BuildWalls(error) && BuildCheckpoints(error) && BuildGrid(error) && (BuildTiles(), true);
}

bool TrackGenerator::BuildWalls(std::string *error) {
    const float offset = settings.roadWidth * 0.5f + settings.dirtWidth;
    const auto &samples = line.Samples();
    const std::size_t n = samples.size();
    for (std::size_t i = 0; i < n; ++i) {
        const float s = static_cast<float>(i) * line.Step();
        const float k = line.CurvatureAt(s);
        if (k * (offset + 1.0f) >= 1.0f) {
            *error = "the centre line bends with a radius of " + Metres(1.0f / k) + " near " + Metres(s) +
                     " from the start" + At(line.PositionAt(s)) + "; the road and its dirt need at least " +
                     Metres(offset + 1.0f);
            return false;
        }
    }
    std::vector<Vector2> left, right;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 normal = LeftOf(line.DirectionAt(static_cast<float>(i) * line.Step()));
        left.push_back(samples[i] + normal * offset);
        right.push_back(samples[i] - normal * offset);
    }
    // Walls that cross each other or themselves mean two stretches of road overlap.
    std::vector<std::pair<Vector2, Vector2>> segments;
    for (const auto *wall : {&left, &right})
        for (std::size_t i = 0; i < n; ++i)
            segments.push_back({(*wall)[i], (*wall)[(i + 1) % n]});
    for (std::size_t i = 0; i < segments.size(); ++i) {
        for (std::size_t j = i + 2; j < segments.size(); ++j) {
            if (Cross(segments[i].first, segments[i].second, segments[j].first, segments[j].second)) {
                const float s = static_cast<float>(i % n) * line.Step();
                *error = "the road overlaps itself near " + Metres(s) + " from the start" +
                         At(line.PositionAt(s)) +
                         ": its walls cross; move those parts of the centre line further apart (at least " +
                         Metres(2.0f * offset) + " between centre lines)";
                return false;
            }
        }
    }
    track.walls.push_back({Simplify(left, 0.02f), true});
    track.walls.push_back({Simplify(right, 0.02f), true});
    return true;
}

bool TrackGenerator::BuildCheckpoints(std::string *error) {
    const float length = line.Length();
    const int count = std::max(3, static_cast<int>(std::lround(length / settings.checkpointSpacing)));
    const float spacing = length / static_cast<float>(count);
    const float spawnAhead = checkpointDepth + carClearance + 1.0f;
    for (int k = 0; k < count; ++k) {
        const float s = spacing * static_cast<float>(k);
        scenes::TrackCheckpoint checkpoint;
        checkpoint.trigger = BoxAt(s);
        checkpoint.exit = BoxAt(s + checkpointDepth * 0.5f);
        checkpoint.spawn = PoseAt(s + spawnAhead, 0.0f);
        track.checkpoints.push_back(checkpoint);
    }
    // A box must cover only its own stretch of road: a car elsewhere that touched it would pass a
    // checkpoint it never reached.
    const float halfWidth = settings.roadWidth * 0.5f;
    const float reach = BoxAt(0).size.x * 0.5f + checkpointDepth * 2.0f;
    for (int k = 0; k < count; ++k) {
        const float s = spacing * static_cast<float>(k);
        const scenes::TrackCheckpoint &c = track.checkpoints[static_cast<std::size_t>(k)];
        for (float t = 0.0f; t < length; t += line.Step()) {
            float apart = std::fabs(t - s);
            apart = std::min(apart, length - apart);
            if (apart <= reach)
                continue;
            const Vector2 side = LeftOf(line.DirectionAt(t)) * halfWidth;
            for (Vector2 p : {line.PositionAt(t), line.PositionAt(t) + side, line.PositionAt(t) - side}) {
                if (TrackGeometry::Contains(c.trigger, p) || TrackGeometry::Contains(c.exit, p)) {
                    *error = "checkpoint " + std::to_string(k) + " (at " + Metres(s) +
                             ") reaches across to the road at " + Metres(t) +
                             "; move those parts of the centre line apart or change checkpointSpacing";
                    return false;
                }
            }
        }
    }
    return true;
}

bool TrackGenerator::BuildGrid(std::string *error) {
    // Cars start past the start line, clear of both of its boxes: the first right-way crossing then
    // ends the first lap, and no trigger fires while the grid stands still.
    const float frontRow = checkpointDepth + carClearance + 3.0f;
    const float lateral = settings.roadWidth * 0.25f;
    for (int i = 0; i < settings.gridSize; ++i) {
        const float s = frontRow + gridRowGap * static_cast<float>(i / 2);
        track.startingPositions.push_back(PoseAt(s, (i % 2 == 0) ? lateral : -lateral));
    }
    const float lastRow = frontRow + gridRowGap * static_cast<float>((settings.gridSize - 1) / 2);
    const float spacing = line.Length() / static_cast<float>(track.checkpoints.size());
    if (lastRow + carClearance >= spacing - checkpointDepth * 0.5f - 1.0f) {
        *error = "the starting grid (" + Metres(lastRow + carClearance) +
                 " past the start line) does not fit before the next checkpoint at " + Metres(spacing) +
                 "; raise checkpointSpacing or shrink the grid";
        return false;
    }
    // Beyond the reach of the start line's exit box by more than the box itself, so that a car
    // destroyed while still in the exit box is nearer the line than this point: it keeps the lap it
    // has just completed (it is put back past the line, at the start line's spawn point).
    track.startLineExit = line.PositionAt(2.0f * (checkpointDepth + carClearance) + 2.0f);
    Vector2 sum;
    for (const TrackPose &p : track.startingPositions)
        sum += p.position;
    track.cameraStartingPosition = sum / static_cast<float>(track.startingPositions.size());
    return true;
}

void TrackGenerator::BuildTiles() {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const scenes::TrackWall &w : track.walls) {
        for (Vector2 p : w.points) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
    minX -= border;
    minY -= border;
    maxX += border;
    maxY += border;
    const float ppu = settings.pixelsPerUnit;
    pictureWidth = static_cast<int>(std::ceil((maxX - minX) * ppu));
    pictureHeight = static_cast<int>(std::ceil((maxY - minY) * ppu));
    origin = {minX, maxY};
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
