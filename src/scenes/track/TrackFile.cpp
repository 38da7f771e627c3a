/*
 * Converts between track JSON and TrackData in both directions. Reading goes through ParseWith,
 * which checks the version, then the top-level keys, then hands the root to one Read function per
 * section; they share a single Reader that holds the failure, and any failure drops the whole
 * track. Writing builds an ordered JSON tree, so keys keep the order they are added in, and Print
 * lays it out as text. The two halves must agree: a key, default or limit changed on one side
 * needs the same change on the other, or written tracks will not load again.
 */
#include "scenes/track/TrackFile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>

#include <nlohmann/json.hpp>

#include "scenes/track/TrackGeometry.h"
#include "scenes/track/TrackJsonReader.h"

namespace scenes {

namespace {

using Json = nlohmann::json;
using Reader = TrackJsonReader;
using platform::Vector2;

// Box2D refuses chain vertices closer than its linear slop (0.005 m); keep well clear of it.
constexpr float minWallSegment = 0.01f;
// Compared with std::string::size(), so it counts UTF-8 bytes, not letters: a name made of
// two-byte letters reaches the limit at 32 of them.
constexpr std::size_t maxNameLength = 64;
constexpr std::size_t maxThemeLength = 32;

void ReadName(Reader& r, const Json& root, TrackData& track) {
    const Json* name = r.Member(root, "", "name", true);
    if (name == nullptr) return;
    track.name = r.String(*name, "name");
    if (r.Failed()) return;
    if (track.name.size() > maxNameLength) {
        r.Fail("name", "is longer than " + std::to_string(maxNameLength) + " bytes");
        return;
    }
    // The bytes are taken as unsigned because a plain char may be signed; the bytes of a non-ASCII
    // letter would then be negative and count as below 0x20.
    for (unsigned char c : track.name) {
        if (c < 0x20 || c == 0x7f) {
            r.Fail("name", "contains a control character");
            return;
        }
    }
}

// A theme is a key into the game's tables, never a path: lower-case letters, digits, '-' and '_'.
void ReadTheme(Reader& r, const Json& root, TrackData& track) {
    const Json* theme = r.Member(root, "", "theme", false);
    if (theme == nullptr) return;
    std::string value = r.String(*theme, "theme");
    if (r.Failed()) return;
    if (value.empty() || value.size() > maxThemeLength) {
        r.Fail("theme", "must be 1 to " + std::to_string(maxThemeLength) + " characters long");
        return;
    }
    // Ranges are compared directly instead of with isalnum, so the result does not depend on the
    // locale. "Desert" is refused at its 'D'.
    for (unsigned char c : value) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!allowed) {
            r.Fail("theme", "may hold only lower-case letters, digits, '-' and '_'");
            return;
        }
    }
    // Stored only after every check, so a refused value never reaches the track.
    track.theme = std::move(value);
}

// The order of reading matters within a sprite: the image size sets the default and the limits of
// sourceRect, and sourceRect, pixelsPerUnit, pivot and position together give the default box.
void ReadGround(Reader& r, const Json& root, TrackData& track) {
    const Json* list = r.Array(root, "", "ground", true, 1);
    if (list == nullptr) return;
    // The loop condition ends the list at the first failure, so later entries are not read once
    // one is bad.
    for (std::size_t i = 0; i < list->size() && !r.Failed(); ++i) {
        const Json& g = (*list)[i];
        const std::string path = Reader::Index("ground", i);
        if (!r.Object(g, path,
                      {"image", "position", "pixelsPerUnit", "pivot", "order", "sourceRect", "packing",
                       "color", "box", "surface"}))
            return;
        GroundSprite sprite;
        if (const Json* image = r.Member(g, path, "image", true))
            sprite.image = r.Image(*image, Reader::Join(path, "image"));
        sprite.position = r.VectorField(g, path, "position");
        sprite.pixelsPerUnit = r.PositiveField(g, path, "pixelsPerUnit");
        sprite.pivot = r.VectorField(g, path, "pivot", Vector2{0.5f, 0.5f});
        if (const Json* order = r.Member(g, path, "order", false))
            sprite.order = r.Integer(*order, Reader::Join(path, "order"), -32768, 32767);
        // Stop before the values are used: the image size limits the source rectangle, and
        // pixelsPerUnit is a divisor further down.
        if (r.Failed()) return;

        sprite.sourceRect = {0, 0, sprite.image.width, sprite.image.height};
        if (const Json* rect = r.Member(g, path, "sourceRect", false)) {
            const std::string rp = Reader::Join(path, "sourceRect");
            if (!r.Object(*rect, rp, {"x", "y", "width", "height"})) return;
            // Reads one required whole number of the rectangle. The lower limit differs by key, 0
            // for the corner and 1 for the sides, and the upper limit of 16384 keeps the sums
            // below at 32768 or less, far from int overflow.
            auto field = [&](const char* key, int min) {
                const Json* v = r.Member(*rect, rp, key, true);
                return v == nullptr ? 0 : r.Integer(*v, Reader::Join(rp, key), min, 16384);
            };
            sprite.sourceRect = {field("x", 0), field("y", 0), field("width", 1), field("height", 1)};
            if (r.Failed()) return;
            const TrackPixelRect& s = sprite.sourceRect;
            // The far edge may touch the texture's edge: in a texture 256 wide, x 200 with width
            // 56 passes and width 57 is refused.
            if (s.x + s.width > sprite.image.width || s.y + s.height > sprite.image.height) {
                r.Fail(rp, "reaches outside the " + std::to_string(sprite.image.width) + "x" +
                               std::to_string(sprite.image.height) + " texture");
                return;
            }
        }
        if (const Json* packing = r.Member(g, path, "packing", false)) {
            const std::string value = r.String(*packing, Reader::Join(path, "packing"));
            // When the value was not a readable string, the reader has already failed; the last
            // branch tests for that so the failure is not followed by a second, misleading one
            // about the word.
            if (value == "tight") {
                sprite.packing = SpritePacking::Tight;
            } else if (value == "rectangle") {
                sprite.packing = SpritePacking::Rectangle;
            } else if (!r.Failed()) {
                r.Fail(Reader::Join(path, "packing"),
                       "must be \"rectangle\" or \"tight\", got \"" + value + "\"");
            }
        }
        if (const Json* color = r.Member(g, path, "color", false))
            sprite.color = r.Colour(*color, Reader::Join(path, "color"));
        if (const Json* surface = r.Member(g, path, "surface", false))
            sprite.surface = r.Boolean(*surface, Reader::Join(path, "surface"));
        if (r.Failed()) return;
        // Needs surface to be read already, since a box is refused for artwork the ray passes
        // through. When such artwork has no box, the branch below still fills one in from the
        // sprite's rectangle.
        if (const Json* box = r.Member(g, path, "box", false)) {
            if (!sprite.surface) {
                r.Fail(Reader::Join(path, "box"),
                       "artwork drawn over the surface (\"surface\": false) has no ground box for the ray");
                return;
            }
            const std::string bp = Reader::Join(path, "box");
            if (!r.Object(*box, bp, {"center", "size"})) return;
            sprite.box.center = r.VectorField(*box, bp, "center");
            if (const Json* size = r.Member(*box, bp, "size", true))
                sprite.box.size = r.Size(*size, Reader::Join(bp, "size"));
        } else {
            // The sprite's own rectangle in world units, placed by its pivot.
            const Vector2 size{sprite.sourceRect.width / sprite.pixelsPerUnit,
                               sprite.sourceRect.height / sprite.pixelsPerUnit};
            sprite.box.size = size;
            // The pivot's distance from the middle, scaled to world units, moves the box off the
            // position. A 64x32 pixel rectangle at 16 pixels per unit is 4x2 units; with pivot (0,
            // 0) at position (10, 10) the centre is (10 + 0.5 * 4, 10 + 0.5 * 2) = (12, 11). A
            // pivot of (0.5, 0.5) leaves the centre on the position.
            sprite.box.center =
                sprite.position + Vector2{(0.5f - sprite.pivot.x) * size.x, (0.5f - sprite.pivot.y) * size.y};
        }
        // A box that failed to read is still pushed here; that is harmless because ParseWith
        // returns no track once the reader has failed.
        track.ground.push_back(std::move(sprite));
    }
}

void ReadWalls(Reader& r, const Json& root, TrackData& track) {
    const Json* list = r.Array(root, "", "walls", false, 0);
    if (list == nullptr) return;
    for (std::size_t i = 0; i < list->size() && !r.Failed(); ++i) {
        const Json& w = (*list)[i];
        const std::string path = Reader::Index("walls", i);
        if (!r.Object(w, path, {"points", "closed"})) return;
        TrackWall wall;
        // Read before the points because it decides how many are needed: three for a loop, two for
        // an open line.
        if (const Json* closed = r.Member(w, path, "closed", false))
            wall.closed = r.Boolean(*closed, Reader::Join(path, "closed"));
        const std::string pp = Reader::Join(path, "points");
        const Json* points = r.Array(w, path, "points", true, wall.closed ? 3 : 2);
        if (points == nullptr) return;
        for (std::size_t k = 0; k < points->size() && !r.Failed(); ++k) {
            wall.points.push_back(r.Vector((*points)[k], Reader::Index(pp, k)));
        }
        if (r.Failed()) return;
        const std::size_t n = wall.points.size();
        for (std::size_t k = 0; k < n; ++k) {
            // An open wall has no segment from its last point back to the first. In a closed one
            // of 4 points, k = 3 gives next = 0, so the closing segment is measured as well.
            if (k + 1 == n && !wall.closed) break;
            const std::size_t next = (k + 1) % n;
            if (Vector2::Distance(wall.points[k], wall.points[next]) < minWallSegment) {
                // The second point of the short segment is the one named, which is points[0] for
                // the closing segment. std::to_string gives "0.010000", and its first four
                // characters read "0.01"; a limit with more decimals would be cut off here.
                r.Fail(Reader::Index(pp, next),
                       "is closer than " + std::to_string(minWallSegment).substr(0, 4) +
                           " m to the point before it; the physics engine needs distinct points");
                return;
            }
        }
        track.walls.push_back(std::move(wall));
    }
}

// Reads one route, either a checkpoint's own or one of its alternatives; path is the prefix for
// messages, such as "checkpoints[2]". The boxes are compared with each other only after both have
// been read without failure.
void ReadRoute(Reader& r, const Json& c, const std::string& path, CheckpointRoute& route) {
    if (const Json* trigger = r.Member(c, path, "trigger", true))
        route.trigger = r.Box(*trigger, Reader::Join(path, "trigger"));
    if (r.Failed()) return;
    // Asked for as optional although it is required, so that a missing box gets the fuller
    // explanation below.
    const Json* exit = r.Member(c, path, "exit", false);
    if (exit == nullptr) {
        r.Fail(Reader::Join(path, "exit"),
               "missing: every checkpoint needs an exit box, which tells the direction of travel");
        return;
    }
    const std::string ep = Reader::Join(path, "exit");
    route.exit = r.Box(*exit, ep);
    if (const Json* spawn = r.Member(c, path, "spawn", false))
        route.spawn = r.Pose(*spawn, Reader::Join(path, "spawn"));
    if (r.Failed()) return;
    if (!TrackGeometry::Overlap(route.trigger, route.exit)) {
        r.Fail(ep, "does not overlap the trigger box; a car must be inside both at once for its direction to "
                   "be told");
        return;
    }
    // The dot product measures how far the exit lies along the driving direction. With the trigger
    // at (0, 0) and angle 0, an exit centred at (0, 2) gives 2 and passes; one at (3, 0) gives 0
    // and one at (0, -2) gives -2, and both are refused. Two boxes with the same centre are
    // refused too, as they show no direction.
    const Vector2 ahead = route.exit.center - route.trigger.center;
    if (Vector2::Dot(ahead, TrackGeometry::Forward(route.trigger.angle)) <= 0.0f) {
        r.Fail(
            ep,
            "must lie further along the driving direction (the trigger box's local +y) than the trigger box");
        return;
    }
    // The spawn is optional. When there is one, its point must be outside both boxes of this
    // route.
    if (route.spawn && (TrackGeometry::Contains(route.trigger, route.spawn->position) ||
                        TrackGeometry::Contains(route.exit, route.spawn->position))) {
        r.Fail(
            Reader::Join(path, "spawn.position"),
            "lies inside the checkpoint's own boxes; a car put back there would pass the checkpoint again");
    }
}

void ReadCheckpoints(Reader& r, const Json& root, TrackData& track) {
    const Json* list = r.Array(root, "", "checkpoints", true, 2);
    if (list == nullptr) return;
    for (std::size_t i = 0; i < list->size() && !r.Failed(); ++i) {
        const Json& c = (*list)[i];
        const std::string path = Reader::Index("checkpoints", i);
        if (!r.Object(c, path, {"trigger", "exit", "spawn", "alternatives"})) return;
        TrackCheckpoint checkpoint;
        ReadRoute(r, c, path, checkpoint);
        // The key may be left out, but a list that is present needs at least one entry; Write
        // leaves the key out when there are none.
        if (const Json* alternatives = r.Array(c, path, "alternatives", false, 1)) {
            const std::string ap = Reader::Join(path, "alternatives");
            for (std::size_t k = 0; k < alternatives->size() && !r.Failed(); ++k) {
                const Json& a = (*alternatives)[k];
                const std::string rp = Reader::Index(ap, k);
                // "alternatives" is not among the keys allowed here, so a fork cannot contain
                // further forks.
                if (!r.Object(a, rp, {"trigger", "exit", "spawn"})) return;
                CheckpointRoute route;
                ReadRoute(r, a, rp, route);
                checkpoint.alternatives.push_back(route);
            }
        }
        track.checkpoints.push_back(std::move(checkpoint));
    }
}

void ReadStart(Reader& r, const Json& root, TrackData& track) {
    const Json* list = r.Array(root, "", "startingPositions", true, 2);
    if (list == nullptr) return;
    for (std::size_t i = 0; i < list->size() && !r.Failed(); ++i) {
        track.startingPositions.push_back(r.Pose((*list)[i], Reader::Index("startingPositions", i)));
    }
    track.startLineExit = r.VectorField(root, "", "startLineExit");
    track.cameraStartingPosition = r.VectorField(root, "", "cameraStartingPosition");
    // front() below needs an entry, and boxes from a failed read are not worth comparing.
    if (r.Failed() || track.checkpoints.empty()) return;
    // A car that starts inside the start line's boxes would count a lap before it has driven one.
    const TrackCheckpoint& line = track.checkpoints.front();
    for (std::size_t i = 0; i < track.startingPositions.size(); ++i) {
        const Vector2 p = track.startingPositions[i].position;
        if (TrackGeometry::Contains(line.trigger, p) || TrackGeometry::Contains(line.exit, p)) {
            r.Fail(Reader::Join(Reader::Index("startingPositions", i), "position"),
                   "lies inside the start line's boxes (checkpoints[0]); cars must start clear of them");
            return;
        }
    }
}

void ReadDecor(Reader& r, const Json& root, TrackData& track) {
    const Json* list = r.Array(root, "", "decor", false, 0);
    if (list == nullptr) return;
    for (std::size_t i = 0; i < list->size() && !r.Failed(); ++i) {
        const Json& d = (*list)[i];
        const std::string path = Reader::Index("decor", i);
        if (!r.Object(d, path, {"image", "position", "angle", "scale", "order", "pixelsPerUnit", "color"}))
            return;
        DecorSprite decor;
        if (const Json* image = r.Member(d, path, "image", true))
            decor.image = r.Image(*image, Reader::Join(path, "image"));
        decor.position = r.VectorField(d, path, "position");
        decor.angle = r.NumberField(d, path, "angle", 0.0f);
        if (const Json* scale = r.Member(d, path, "scale", false)) {
            const std::string sp = Reader::Join(path, "scale");
            // A single number scales both axes, so 2 means {2, 2}; anything else is read as an x,
            // y pair.
            if (scale->is_number()) {
                const float s = r.Number(*scale, sp);
                decor.scale = {s, s};
            } else {
                decor.scale = r.Vector(*scale, sp);
            }
            // Each axis is tested, as a 0 on either one would flatten the sprite to nothing. A
            // negative value is not refused by this test.
            if (!r.Failed() && (decor.scale.x == 0.0f || decor.scale.y == 0.0f)) r.Fail(sp, "must not be 0");
        }
        if (const Json* order = r.Member(d, path, "order", false))
            decor.order = r.Integer(*order, Reader::Join(path, "order"), -32768, 32767);
        decor.pixelsPerUnit = r.PositiveField(d, path, "pixelsPerUnit", 16.0f);
        if (const Json* color = r.Member(d, path, "color", false))
            decor.color = r.Colour(*color, Reader::Join(path, "color"));
        track.decor.push_back(std::move(decor));
    }
}

void ReadTrucks(Reader& r, const Json& root, TrackData& track) {
    const Json* list = r.Array(root, "", "trucks", false, 0);
    if (list == nullptr) return;
    for (std::size_t i = 0; i < list->size() && !r.Failed(); ++i) {
        const Json& t = (*list)[i];
        const std::string path = Reader::Index("trucks", i);
        if (!r.Object(t, path,
                      {"waypoints", "lapTime", "curve", "lookAhead", "start", "sprite", "colliderSize"}))
            return;
        TrackTruck truck;
        const std::string wp = Reader::Join(path, "waypoints");
        if (const Json* points = r.Array(t, path, "waypoints", true, 2)) {
            for (std::size_t k = 0; k < points->size() && !r.Failed(); ++k)
                truck.waypoints.push_back(r.Vector((*points)[k], Reader::Index(wp, k)));
        }
        truck.lapTime = r.PositiveField(t, path, "lapTime");
        // Without the key the truck keeps TrackTruck's default, CatmullRom. The words accepted
        // here are the ones Write takes from its curves table.
        if (const Json* curve = r.Member(t, path, "curve", false)) {
            const std::string cp = Reader::Join(path, "curve");
            const std::string value = r.String(*curve, cp);
            if (value == "linear") {
                truck.curve = TruckCurve::Linear;
            } else if (value == "catmullrom") {
                truck.curve = TruckCurve::CatmullRom;
            } else if (value == "bezier") {
                truck.curve = TruckCurve::Bezier;
            } else if (!r.Failed()) {
                r.Fail(cp, "must be \"linear\", \"catmullrom\" or \"bezier\", got \"" + value + "\"");
            }
        }
        if (const Json* look = r.Member(t, path, "lookAhead", false))
            truck.lookAhead = r.Boolean(*look, Reader::Join(path, "lookAhead"));
        // Must stay ahead of waypoints.front(): a failed read can leave the list empty, and
        // front() on an empty vector is undefined.
        if (r.Failed()) return;
        // The default start is the first waypoint facing up the map; a "start" in the file
        // replaces both the position and the angle.
        truck.start = {truck.waypoints.front(), 0.0f};
        if (const Json* start = r.Member(t, path, "start", false))
            truck.start = r.Pose(*start, Reader::Join(path, "start"));
        if (const Json* sprite = r.Member(t, path, "sprite", false)) {
            const std::string sp = Reader::Join(path, "sprite");
            if (!r.Object(*sprite, sp, {"image", "pixelsPerUnit", "order"})) return;
            TruckSprite s;
            if (const Json* image = r.Member(*sprite, sp, "image", true))
                s.image = r.Image(*image, Reader::Join(sp, "image"));
            s.pixelsPerUnit = r.PositiveField(*sprite, sp, "pixelsPerUnit", 16.0f);
            if (const Json* order = r.Member(*sprite, sp, "order", false))
                s.order = r.Integer(*order, Reader::Join(sp, "order"), -32768, 32767);
            truck.sprite = s;
        }
        if (const Json* size = r.Member(t, path, "colliderSize", false))
            truck.colliderSize = r.Size(*size, Reader::Join(path, "colliderSize"));
        track.trucks.push_back(std::move(truck));
    }
}

// Shared by Load and Parse once they have the text. It returns a track only if no step failed;
// otherwise the reason stays in r, where the caller fetches it with Error().
std::optional<TrackData> ParseWith(Reader& r, std::string_view text) {
    auto doc = r.ParseDocument(text);
    if (!doc) return std::nullopt;
    const Json& root = *doc;
    if (!root.is_object()) {
        r.Fail("", "must hold a JSON object at the top level");
        return std::nullopt;
    }
    // The version comes first: a newer file is refused as such, not for the fields it added.
    const Json* version = r.Member(root, "", "version", true);
    if (version == nullptr) return std::nullopt;
    TrackData track;
    // The range is deliberately wider than the versions supported, so that a file of version 5
    // gets the "unknown version" message below and not one about a number out of range.
    track.version = r.Integer(*version, "version", 0, 1 << 30);
    if (r.Failed()) return std::nullopt;
    if (track.version != TrackFormatVersion) {
        r.Fail("version", "unknown version " + std::to_string(track.version) + "; this game reads version " +
                              std::to_string(TrackFormatVersion));
        return std::nullopt;
    }
    if (!r.Object(root, "",
                  {"version", "name", "cover", "background", "theme", "ground", "walls", "checkpoints",
                   "startingPositions", "startLineExit", "cameraStartingPosition", "decor", "trucks"}))
        return std::nullopt;
    ReadName(r, root, track);
    if (const Json* cover = r.Member(root, "", "cover", false)) track.cover = r.Image(*cover, "cover");
    if (const Json* background = r.Member(root, "", "background", false)) {
        track.background = r.Colour(*background, "background");
        // The cameras clear the screen with it; there is nothing behind it to show through.
        if (!r.Failed() && track.background->a < 1.0f)
            r.Fail("background", "must be opaque (alpha 1 or left out)");
    }
    ReadTheme(r, root, track);
    ReadGround(r, root, track);
    ReadWalls(r, root, track);
    ReadCheckpoints(r, root, track);
    // Has to follow ReadCheckpoints, because it compares the starting positions with the boxes of
    // checkpoint 0.
    ReadStart(r, root, track);
    ReadDecor(r, root, track);
    ReadTrucks(r, root, track);
    // The one exit for failures in the sections above. By now the track may be partly filled, so
    // it is dropped and not returned.
    if (r.Failed()) return std::nullopt;
    return track;
}

// ---- writing ----

using Ordered = nlohmann::ordered_json;

// Rounds to four decimals, a tenth of a millimetre for positions, which also hides float noise:
// 0.1f is 0.100000001... as a double and is written 0.1. A value of 0.00003 would round to 0, so
// it goes through the text form and is written as 3e-05.
Ordered Num(float v) {
    double rounded = std::round(static_cast<double>(v) * 10000.0) / 10000.0;
    // A value too small for the rounding keeps six significant digits instead of becoming 0, which
    // a positive field (a size, a scale) would refuse.
    if (rounded == 0.0 && v != 0.0f) {
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", static_cast<double>(v));
        rounded = std::strtod(text, nullptr);
    }
    // Keep whole numbers as integers so the text reads 12, not 12.0.
    if (rounded == std::floor(rounded) && std::fabs(rounded) < 1e9) return static_cast<long long>(rounded);
    // Reached by fractions and by magnitudes of 1e9 and above, which stay floating point and never
    // meet the cast to long long.
    return rounded;
}
Ordered Vec(Vector2 v) {
    return Ordered::array({Num(v.x), Num(v.y)});
}
// Ground boxes pass withAngle = false: their angle is always 0, and ReadGround accepts only
// "center" and "size" in them.
Ordered BoxJson(const TrackBox& b, bool withAngle = true) {
    // nlohmann turns a braced list into an object when each entry is a pair that starts with a
    // string; otherwise the same braces make an array.
    Ordered o{{"center", Vec(b.center)}, {"size", Vec(b.size)}};
    if (withAngle) o["angle"] = Num(b.angle);
    return o;
}
Ordered PoseJson(const TrackPose& p) {
    return Ordered{{"position", Vec(p.position)}, {"angle", Num(p.angle)}};
}
Ordered ColourJson(const platform::Color& c) {
    return Ordered::array({Num(c.r), Num(c.g), Num(c.b), Num(c.a)});
}
// The counterpart of ReadRoute, used for a checkpoint and for its alternatives. Without a spawn
// the key is left out, which reads back as none.
Ordered RouteJson(const CheckpointRoute& route) {
    Ordered o{{"trigger", BoxJson(route.trigger)}, {"exit", BoxJson(route.exit)}};
    if (route.spawn) o["spawn"] = PoseJson(*route.spawn);
    return o;
}

bool IsScalar(const Ordered& v) {
    return v.is_primitive();
}
// Flat means a single value or an array of single values. [1, 2] and an empty array are flat; [[1,
// 2]] is not, and neither is any object, not even an empty one.
bool IsFlat(const Ordered& v) {
    if (IsScalar(v)) return true;
    if (v.is_array()) {
        for (const auto& e : v)
            if (!IsScalar(e)) return false;
        return true;
    }
    return false;
}

// Pretty printing that keeps the file readable: points and other short arrays stay on one line,
// small objects (a box, a pose) too, and long lists of points fill lines up to 110 columns.
void Print(const Ordered& v, int indent, std::string& out) {
    // The first line continues where the caller stopped, after a key or an indent it has already
    // written. The indent is therefore used only for the lines that follow: inner for members, pad
    // for the closing bracket.
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    const std::string inner(static_cast<std::size_t>(indent + 2), ' ');
    if (IsFlat(v)) {
        // The replace handler writes a substitute character for bytes that are not valid UTF-8;
        // the default handler would throw, and Write has no catch.
        out += v.dump(-1, ' ', false, Ordered::error_handler_t::replace);
        if (v.is_array()) {
            // dump() writes [1,2]; a space after the comma reads better.
            std::string& s = out;
            // A flat array has no arrays inside it, so the last '[' in out is the one just added.
            // This search and the comma loop assume arrays of numbers, which is what Write builds;
            // brackets or commas inside strings would be mistaken for punctuation.
            std::size_t from = s.rfind('[');
            for (std::size_t i = from; i < s.size(); ++i)
                if (s[i] == ',') s.insert(++i, " ");
        }
        return;
    }
    // One-line form when it is short and every member is flat.
    std::string line;
    bool allFlat = true;
    for (auto it = v.begin(); it != v.end(); ++it) allFlat = allFlat && IsFlat(*it);
    if (allFlat) {
        if (v.is_object()) {
            line = "{";
            bool first = true;
            for (auto it = v.begin(); it != v.end(); ++it) {
                line += first ? "" : ", ";
                first = false;
                line += Ordered(it.key()).dump() + ": ";
                // The member is flat, so this call adds a single piece of text to line and its
                // indent of 0 has no effect.
                Print(it.value(), 0, line);
            }
            line += "}";
            // An object too long for one line is not written here; line is thrown away and the
            // code falls through to the form with one member per line at the end.
            if (static_cast<int>(line.size()) + indent <= 100) {
                out += line;
                return;
            }
        } else {
            // Array of flat entries: fill lines.
            out += "[\n" + inner;
            // col is the width of the current line so far, indent included; it has to be updated
            // with everything added to out in this loop.
            std::size_t col = inner.size();
            for (std::size_t i = 0; i < v.size(); ++i) {
                std::string item;
                Print(v[i], 0, item);
                if (i + 1 < v.size()) item += ",";
                // The extra 1 is the space before the item. The second test keeps an item that is
                // too long by itself from leaving an empty line before it. With an indent of 8 and
                // items of 14 characters, comma included, col runs 22, 37, 52, 67, 82, 97; a
                // seventh item would need 97 + 14 + 1 = 112 columns, so it starts a new line.
                if (col + item.size() + 1 > 110 && col > inner.size()) {
                    out += "\n" + inner;
                    col = inner.size();
                } else if (col > inner.size()) {
                    out += " ";
                    ++col;
                }
                out += item;
                col += item.size();
            }
            out += "\n" + pad + "]";
            return;
        }
    }
    // The general form, for objects that are too long or nested and for arrays holding something
    // that is not flat. Each member gets its own line and is printed two columns further in.
    const bool isObject = v.is_object();
    out += isObject ? "{\n" : "[\n";
    std::size_t i = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++i) {
        out += inner;
        if (isObject) out += Ordered(it.key()).dump() + ": ";
        Print(it.value(), indent + 2, out);
        if (i + 1 < v.size()) out += ",";
        out += "\n";
    }
    out += pad + (isObject ? "}" : "]");
}

} // namespace

std::optional<TrackData> TrackFile::Load(const std::filesystem::path& file,
                                         const std::filesystem::path& assetsRoot, std::string* error) {
    // Turns exceptions, for instance from the file system or from running out of memory, into the
    // same result as a bad file: no track and a message.
    try {
        Reader r(file.string(), assetsRoot);
        std::optional<TrackData> track;
        if (auto text = r.ReadFile(file)) track = ParseWith(r, *text);
        // error may be null. On success it is left as it was, so the caller must test the returned
        // optional and not the text.
        if (!track && error != nullptr) *error = r.Error();
        return track;
    } catch (const std::exception& ex) {
        if (error != nullptr) *error = file.string() + ": cannot be read: " + ex.what();
    }
    return std::nullopt;
}

std::optional<TrackData> TrackFile::Parse(std::string_view json, std::string_view sourceName,
                                          const std::filesystem::path& assetsRoot, std::string* error) {
    try {
        // sourceName takes the place of the file name in messages; the images named in the text
        // are still looked up under assetsRoot.
        Reader r(std::string(sourceName), assetsRoot);
        auto track = ParseWith(r, json);
        if (!track && error != nullptr) *error = r.Error();
        return track;
    } catch (const std::exception& ex) {
        if (error != nullptr) *error = std::string(sourceName) + ": cannot be read: " + ex.what();
    }
    return std::nullopt;
}

std::string TrackFile::Write(const TrackData& track) {
    Ordered root;
    // The version written is the one this code produces, whatever track.version holds.
    root["version"] = TrackFormatVersion;
    root["name"] = track.name;
    if (track.cover) root["cover"] = track.cover->path;
    // Three components, without alpha: ParseWith accepts an opaque background only, and a left-out
    // alpha counts as 1.
    if (track.background)
        root["background"] =
            Ordered::array({Num(track.background->r), Num(track.background->g), Num(track.background->b)});
    if (track.theme) root["theme"] = *track.theme;

    Ordered ground = Ordered::array();
    for (const GroundSprite& g : track.ground) {
        // Only the path as written is stored for an image. The resolved file and the pixel size
        // belong to this disk and are worked out again on loading.
        Ordered o{{"image", g.image.path},
                  {"position", Vec(g.position)},
                  {"pixelsPerUnit", Num(g.pixelsPerUnit)},
                  {"pivot", Vec(g.pivot)},
                  {"order", g.order}};
        const TrackPixelRect& s = g.sourceRect;
        // Left out when it covers the whole texture, because ReadGround fills in exactly that
        // rectangle when the key is missing.
        if (s.x != 0 || s.y != 0 || s.width != g.image.width || s.height != g.image.height)
            o["sourceRect"] = Ordered{{"x", s.x}, {"y", s.y}, {"width", s.width}, {"height", s.height}};
        if (g.packing == SpritePacking::Tight) o["packing"] = "tight";
        // White is left out, so reading the track back relies on an untouched color being white.
        if (!(g.color == platform::Color::White())) o["color"] = ColourJson(g.color);
        // One or the other, never both: ReadGround refuses a box together with "surface": false,
        // and a missing "surface" means true.
        if (g.surface)
            o["box"] = BoxJson(g.box, false);
        else
            o["surface"] = false;
        ground.push_back(std::move(o));
    }
    root["ground"] = std::move(ground);

    Ordered walls = Ordered::array();
    for (const TrackWall& w : track.walls) {
        Ordered points = Ordered::array();
        for (Vector2 p : w.points) points.push_back(Vec(p));
        walls.push_back(Ordered{{"closed", w.closed}, {"points", std::move(points)}});
    }
    root["walls"] = std::move(walls);

    Ordered checkpoints = Ordered::array();
    for (const TrackCheckpoint& c : track.checkpoints) {
        Ordered o = RouteJson(c);
        // An empty list must not be written, as ReadCheckpoints wants at least one entry when the
        // key is present.
        if (!c.alternatives.empty()) {
            Ordered alternatives = Ordered::array();
            for (const CheckpointRoute& a : c.alternatives) alternatives.push_back(RouteJson(a));
            o["alternatives"] = std::move(alternatives);
        }
        checkpoints.push_back(std::move(o));
    }
    root["checkpoints"] = std::move(checkpoints);

    Ordered starts = Ordered::array();
    for (const TrackPose& p : track.startingPositions) starts.push_back(PoseJson(p));
    root["startingPositions"] = std::move(starts);
    root["startLineExit"] = Vec(track.startLineExit);
    root["cameraStartingPosition"] = Vec(track.cameraStartingPosition);

    // Decor and trucks are optional on reading, so an empty list is simply left out.
    if (!track.decor.empty()) {
        Ordered decor = Ordered::array();
        for (const DecorSprite& d : track.decor) {
            Ordered o{{"image", d.image.path}, {"position", Vec(d.position)},
                      {"angle", Num(d.angle)}, {"scale", Vec(d.scale)},
                      {"order", d.order},      {"pixelsPerUnit", Num(d.pixelsPerUnit)}};
            if (!(d.color == platform::Color::White())) o["color"] = ColourJson(d.color);
            decor.push_back(std::move(o));
        }
        root["decor"] = std::move(decor);
    }
    if (!track.trucks.empty()) {
        Ordered trucks = Ordered::array();
        for (const TrackTruck& t : track.trucks) {
            Ordered points = Ordered::array();
            for (Vector2 p : t.waypoints) points.push_back(Vec(p));
            // Indexed by the enum's value, so the order must follow TruckCurve: 0, 1, 2. A new
            // curve needs an entry here and a branch in ReadTrucks.
            static constexpr const char* curves[] = {"linear", "catmullrom", "bezier"};
            Ordered o{{"waypoints", std::move(points)},
                      {"lapTime", Num(t.lapTime)},
                      {"curve", curves[static_cast<int>(t.curve)]},
                      {"lookAhead", t.lookAhead},
                      {"start", PoseJson(t.start)}};
            if (t.sprite)
                o["sprite"] = Ordered{{"image", t.sprite->image.path},
                                      {"pixelsPerUnit", Num(t.sprite->pixelsPerUnit)},
                                      {"order", t.sprite->order}};
            if (t.colliderSize) o["colliderSize"] = Vec(*t.colliderSize);
            trucks.push_back(std::move(o));
        }
        root["trucks"] = std::move(trucks);
    }
    std::string out;
    Print(root, 0, out);
    out += "\n";
    return out;
}

} // namespace scenes
