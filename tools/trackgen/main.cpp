// trackgen: makes a complete track (track file, ground artwork, cover picture, truck picture) from a
// list of road pieces (or an old closed centre line). Usage: trackgen LAYOUT.json --assets ASSETS_DIR
// The layout file names the track and gives its pieces, branches, widths and trucks; see
// docs/TRACK_FORMAT.md.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "GroundPainter.h"
#include "TrackGenerator.h"
#include "scenes/track/TrackFile.h"
#include "scenes/track/TrackJsonReader.h"

namespace {

using Json = nlohmann::json;
using scenes::TrackJsonReader;

// Turns a layout JSON into the files of a playable track. ReadSettings fills GeneratorSettings
// through one TrackJsonReader, which carries the failure state that the loops and range checks
// consult. main then builds the track, paints it, saves the pictures, writes the track file and
// loads it again. Each stage needs the one before it, so the first failure ends the run: exit code
// 1 for bad arguments, settings or a failed build, 2 once saving has begun.
constexpr const char* usage =
    "usage: trackgen LAYOUT.json --assets ASSETS_DIR\n"
    "Writes ASSETS_DIR/tracks/<id>.json, ASSETS_DIR/sprites/tracks/<id>_ground*.png,\n"
    "ASSETS_DIR/sprites/tracks/<id>_detail_<n>.png (the detail artwork's atlas pages),\n"
    "ASSETS_DIR/sprites/tracks/<id>_cover.png (and <id>_truck.png for a track with trucks, and the\n"
    "menu background a layout asks for), then reads the track back to check it.\n";

// One piece: {"straight": metres} or {"turn": degrees (positive left), "radius": metres}.
trackgen::TrackPiece ReadPiece(TrackJsonReader& r, const Json& v, const std::string& path) {
    // The early returns hand back a piece that is still zero or only partly filled, so a result
    // means something only while r has not failed.
    trackgen::TrackPiece piece;
    if (!r.Object(v, path, {"straight", "turn", "radius"})) return piece;
    const Json* straight = r.Member(v, path, "straight", false);
    const Json* turn = r.Member(v, path, "turn", false);
    // Both sides are equal when neither key is given or both are, so {} and {"straight": 5,
    // "turn": 90} both fail here and exactly one key gets past.
    if ((straight == nullptr) == (turn == nullptr)) {
        r.Fail(path, "must be either {\"straight\": length} or {\"turn\": degrees, \"radius\": metres}");
        return piece;
    }
    if (straight != nullptr) {
        // A radius on a straight would have no effect, so it is reported instead of being dropped
        // silently.
        if (r.Member(v, path, "radius", false) != nullptr)
            r.Fail(TrackJsonReader::Join(path, "radius"), "belongs to a turn, not a straight");
        piece.length = r.Positive(*straight, TrackJsonReader::Join(path, "straight"));
        return piece;
    }
    piece.angle = r.Number(*turn, TrackJsonReader::Join(path, "turn"));
    // A turn of 0 degrees would look like a straight without length, as angle 0 is what marks a
    // straight. Both ends count: -270 and 270 pass, 271 fails. The Failed() test keeps the range
    // from being applied to a value that could not be read.
    if (!r.Failed() && (piece.angle == 0.0f || std::fabs(piece.angle) > 270.0f))
        r.Fail(TrackJsonReader::Join(path, "turn"), "must be from -270 to 270 degrees and not 0");
    piece.radius = r.PositiveField(v, path, "radius");
    // The limits themselves are allowed: 3 m passes, 2.9 m does not.
    if (!r.Failed() && (piece.radius < 3.0f || piece.radius > 500.0f))
        r.Fail(TrackJsonReader::Join(path, "radius"), "must be from 3 to 500 m");
    return piece;
}

// Serves the main route (empty path) and each branch (the branch's own path), so errors name the
// right list. Reading stops after the first bad piece, which is still in the returned vector;
// check r.Failed() before using the result.
std::vector<trackgen::TrackPiece> ReadPieces(TrackJsonReader& r, const Json& object,
                                             const std::string& path) {
    std::vector<trackgen::TrackPiece> pieces;
    if (const Json* list = r.Array(object, path, "pieces", true, 2)) {
        const std::string lp = TrackJsonReader::Join(path, "pieces");
        for (std::size_t i = 0; i < list->size() && !r.Failed(); ++i)
            pieces.push_back(ReadPiece(r, (*list)[i], TrackJsonReader::Index(lp, i)));
    }
    return pieces;
}

// Fills settings in place, so a key the layout leaves out keeps the value settings came with, and
// menu stays unset without a menuBackground. On false, *error holds the reason and both outputs
// may be half filled; error must not be null.
bool ReadSettings(const std::filesystem::path& input, trackgen::GeneratorSettings& settings,
                  std::optional<trackgen::MenuBackground>& menu, std::string* error) {
    TrackJsonReader r(input.string(), input.parent_path());
    auto text = r.ReadFile(input);
    std::optional<Json> doc;
    if (text) doc = r.ParseDocument(*text);
    // These names match the top-level keys read below; keep the two in step when a setting is
    // added.
    if (doc && r.Object(*doc, "",
                        {"name", "id", "points", "pieces", "branches", "cuts", "start", "heading", "trucks",
                         "roadWidth", "dirtWidth", "pixelsPerUnit", "checkpointSpacing", "gridSize", "seed",
                         "theme", "maxTile", "menuBackground"})) {
        const Json& root = *doc;
        if (const Json* m = r.Member(root, "", "menuBackground", false)) {
            // A close-up of this track for the menus of its theme: {"image", "center", "width"}.
            if (r.Object(*m, "menuBackground", {"image", "center", "width"})) {
                trackgen::MenuBackground background;
                if (const Json* image = r.Member(*m, "menuBackground", "image", true))
                    background.image = r.String(*image, "menuBackground.image");
                background.centre = r.VectorField(*m, "menuBackground", "center");
                background.width = r.PositiveField(*m, "menuBackground", "width");
                const std::string& path = background.image;
                // rfind with position 0 can match only at the very start, which makes it a prefix
                // test. The extension is compared last, after the length test, so size() - 4
                // cannot wrap below zero. "sprites/a.jpg" fails on its ending, and
                // "sprites/a..b.png" fails too, since two dots in a row are refused anywhere.
                if (!r.Failed() && (path.rfind("sprites/", 0) != 0 || path.find("..") != std::string::npos ||
                                    path.find('\\') != std::string::npos || path.size() < 5 ||
                                    path.compare(path.size() - 4, 4, ".png") != 0))
                    r.Fail("menuBackground.image", "must be a .png path under sprites/ without \"..\"");
                if (!r.Failed() && (background.width < 10.0f || background.width > 400.0f))
                    r.Fail("menuBackground.width", "must be from 10 to 400 m");
                menu = background;
            }
        }
        // Reports a value outside lo..hi (both allowed) but returns it unchanged, never clamped,
        // so a call can wrap a read inside an assignment. The wrapped read runs first, so its own
        // failure is already known here and no range message follows it.
        auto range = [&](const char* key, float value, float lo, float hi) {
            if (!r.Failed() && (value < lo || value > hi))
                r.Fail(key, "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
            return value;
        };
        if (const Json* name = r.Member(root, "", "name", true)) settings.name = r.String(*name, "name");
        if (const Json* id = r.Member(root, "", "id", true)) {
            settings.id = r.String(*id, "id");
            // One report is enough: in "Oval 1" the 'O' fails, and the space after it is then
            // skipped by the Failed() test.
            for (char c : settings.id) {
                const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
                if (!ok && !r.Failed()) r.Fail("id", "may hold only a-z, 0-9, '_' and '-' (it names files)");
            }
        }
        // The presence of "pieces" alone picks the form of the layout. Start, heading, branches
        // and cuts are read only in that form, because branches and cuts refer to pieces by index;
        // otherwise points are required.
        const bool pieces = root.contains("pieces");
        if (pieces && root.contains("points")) r.Fail("points", "give either pieces or points, not both");
        if (pieces) {
            settings.pieces = ReadPieces(r, root, "");
            settings.start = r.VectorField(root, "", "start", platform::Vector2{});
            settings.heading = r.NumberField(root, "", "heading", 0.0f);
            if (const Json* branches = r.Array(root, "", "branches", false, 1)) {
                for (std::size_t b = 0; b < branches->size() && !r.Failed(); ++b) {
                    const Json& v = (*branches)[b];
                    const std::string bp = TrackJsonReader::Index("branches", b);
                    if (!r.Object(v, bp, {"from", "to", "pieces"})) break;
                    trackgen::TrackBranch branch;
                    // A zero-based index into the main pieces. The upper limit is a fixed number
                    // and does not depend on how many pieces were read.
                    if (const Json* from = r.Member(v, bp, "from", true))
                        branch.from = r.Integer(*from, TrackJsonReader::Join(bp, "from"), 0, 10000);
                    if (const Json* to = r.Member(v, bp, "to", true))
                        branch.to = r.Integer(*to, TrackJsonReader::Join(bp, "to"), 0, 10000);
                    branch.pieces = ReadPieces(r, v, bp);
                    settings.branches.push_back(std::move(branch));
                }
            }
            if (const Json* cuts = r.Array(root, "", "cuts", false, 1)) {
                for (std::size_t c = 0; c < cuts->size() && !r.Failed(); ++c) {
                    const Json& v = (*cuts)[c];
                    const std::string cp = TrackJsonReader::Index("cuts", c);
                    if (!r.Object(v, cp, {"from", "to", "width"})) break;
                    trackgen::TrackCut cut;
                    if (const Json* from = r.Member(v, cp, "from", true))
                        cut.from = r.Integer(*from, TrackJsonReader::Join(cp, "from"), 0, 10000);
                    if (const Json* to = r.Member(v, cp, "to", true))
                        cut.to = r.Integer(*to, TrackJsonReader::Join(cp, "to"), 0, 10000);
                    // The full width of the strip, in metres; LaidCut keeps half of it.
                    cut.width = range("cuts[].width", r.PositiveField(v, cp, "width"), 2.0f, 60.0f);
                    settings.cuts.push_back(cut);
                }
            }
        } else if (const Json* points = r.Array(root, "", "points", true, 4)) {
            for (std::size_t i = 0; i < points->size() && !r.Failed(); ++i)
                settings.points.push_back(r.Vector((*points)[i], TrackJsonReader::Index("points", i)));
        }
        // Trucks go with either form of layout, so they are read outside the pieces/points choice.
        if (const Json* trucks = r.Array(root, "", "trucks", false, 1)) {
            for (std::size_t t = 0; t < trucks->size() && !r.Failed(); ++t) {
                const Json& v = (*trucks)[t];
                const std::string tp = TrackJsonReader::Index("trucks", t);
                if (!r.Object(v, tp, {"waypoints", "lapTime", "size"})) break;
                trackgen::TruckSettings truck;
                if (const Json* w = r.Array(v, tp, "waypoints", true, 3)) {
                    const std::string wp = TrackJsonReader::Join(tp, "waypoints");
                    for (std::size_t k = 0; k < w->size() && !r.Failed(); ++k)
                        truck.waypoints.push_back(r.Vector((*w)[k], TrackJsonReader::Index(wp, k)));
                }
                truck.lapTime = r.PositiveField(v, tp, "lapTime");
                if (const Json* size = r.Member(v, tp, "size", false))
                    truck.size = r.Size(*size, TrackJsonReader::Join(tp, "size"));
                settings.trucks.push_back(std::move(truck));
            }
        }
        // The current value is passed as the fallback, so defaults live in GeneratorSettings
        // alone. A default goes through the same range check as a given value, so changing one
        // there may need its limits changed here.
        settings.roadWidth =
            range("roadWidth", r.PositiveField(root, "", "roadWidth", settings.roadWidth), 4, 60);
        settings.dirtWidth =
            range("dirtWidth", r.PositiveField(root, "", "dirtWidth", settings.dirtWidth), 1, 50);
        settings.pixelsPerUnit =
            range("pixelsPerUnit", r.PositiveField(root, "", "pixelsPerUnit", settings.pixelsPerUnit), 1, 64);
        settings.checkpointSpacing =
            range("checkpointSpacing",
                  r.PositiveField(root, "", "checkpointSpacing", settings.checkpointSpacing), 10, 200);
        if (const Json* grid = r.Member(root, "", "gridSize", false))
            settings.gridSize = r.Integer(*grid, "gridSize", 2, 16);
        // 1 << 30 still fits a 32-bit int, and the lower limit of 0 means the cast to unsigned
        // keeps the value.
        if (const Json* seed = r.Member(root, "", "seed", false))
            settings.seed = static_cast<unsigned>(r.Integer(*seed, "seed", 0, 1 << 30));
        if (const Json* tile = r.Member(root, "", "maxTile", false))
            settings.maxTile = r.Integer(*tile, "maxTile", 256, 8192);
        if (const Json* theme = r.Member(root, "", "theme", false)) {
            settings.theme = r.String(*theme, "theme");
            if (!r.Failed() && settings.theme != "desert" && settings.theme != "grass")
                r.Fail("theme", "must be \"desert\" or \"grass\"");
        }
        // Waits until the list is complete, because the line is closed and the last point is also
        // compared with the first. With 4 points, i = 3 compares points 3 and 0 and blames point
        // 0. A layout made of pieces has no points, so the loop does nothing.
        for (std::size_t i = 0; i < settings.points.size() && !r.Failed(); ++i) {
            const auto& a = settings.points[i];
            const auto& b = settings.points[(i + 1) % settings.points.size()];
            if (platform::Vector2::Distance(a, b) < 1.0f)
                r.Fail(TrackJsonReader::Index("points", (i + 1) % settings.points.size()),
                       "is less than 1 m from the point before it");
        }
    }
    if (r.Failed()) *error = r.Error();
    return !r.Failed();
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path input, assets;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The extra ++i consumes the folder, so it is not taken for the layout file. A trailing
        // --assets without a value falls through to the unknown argument error, as does a second
        // layout file.
        if (arg == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 0;
        } else if (!arg.empty() && arg[0] != '-' && input.empty()) {
            input = arg;
        } else {
            std::fprintf(stderr, "trackgen: unknown argument \"%s\"\n%s", argv[i], usage);
            return 1;
        }
    }
    if (input.empty() || assets.empty()) {
        std::fputs(usage, stderr);
        return 1;
    }
    std::string error;
    trackgen::GeneratorSettings settings;
    std::optional<trackgen::MenuBackground> menu;
    if (!ReadSettings(input, settings, menu, &error)) {
        std::fprintf(stderr, "trackgen: %s\n", error.c_str());
        return 1;
    }
    trackgen::TrackGenerator generator(settings);
    if (!generator.Build(&error)) {
        std::fprintf(stderr, "trackgen: %s: %s\n", input.string().c_str(), error.c_str());
        return 1;
    }
    trackgen::GroundPainter painter(generator);
    painter.Paint();
    // This is a copy: what AddArtwork puts into it reaches the track file only because this same
    // object is written below. The cover path is still taken from the generator's own track, so it
    // has to be set by the time Build returns.
    scenes::TrackData track = generator.Track();
    painter.AddArtwork(track);
    const std::filesystem::path trackFile = assets / "tracks" / (settings.id + ".json");
    // The || chain stops at the first save that fails, leaving its message in error and the
    // pictures already saved on disk. The track file comes after all of them, so a failed save
    // leaves an existing one as it was.
    if (!painter.SaveTiles(assets, &error) || !painter.SaveTruck(assets, &error) ||
        !painter.SaveCover(assets / generator.Track().cover->path, &error) ||
        (menu && !painter.SaveMenuBackground(assets, *menu, &error))) {
        std::fprintf(stderr, "trackgen: %s\n", error.c_str());
        return 2;
    }
    std::error_code ec;
    // ec is not looked at: if the folder cannot be made, the stream below fails to open and the
    // !out test reports it.
    std::filesystem::create_directories(trackFile.parent_path(), ec);
    {
        // The enclosing block closes the stream, and so flushes it, before Load opens the same
        // file; without it the end of the text could still be in the buffer.
        std::ofstream out(trackFile, std::ios::binary | std::ios::trunc);
        out << scenes::TrackFile::Write(track);
        if (!out) {
            std::fprintf(stderr, "trackgen: %s: cannot be written\n", trackFile.string().c_str());
            return 2;
        }
    }
    // Read it back as the game will, so a generated track is known to load.
    auto loaded = scenes::TrackFile::Load(trackFile, assets, &error);
    // A track that fails to load stays on disk, and only the exit code and message tell that it is
    // bad.
    if (!loaded) {
        std::fprintf(stderr, "trackgen: the written track does not load: %s\n", error.c_str());
        return 2;
    }
    const trackgen::TrackLayout& layout = generator.Layout();
    std::printf("trackgen: %s: %.0f m (%.1f s at 14 m/s)", trackFile.string().c_str(), layout.Route(0).length,
                layout.Route(0).length / 14.0f);
    // Route 0 is the main route, so branches start at 1; printing b - 1 makes them count from 0,
    // like the layout's list.
    for (int b = 1; b < layout.RouteCount(); ++b) {
        const trackgen::LayoutRoute& branch = layout.Route(b);
        const float loop = layout.Route(0).length;
        // Length of main road the branch replaces. Adding loop first keeps the difference from
        // going negative where the stretch runs over the start: on a 400 m loop, fork 350 and join
        // 0 give 50. For fork 100 and join 300 the sum is 600, and fmod brings it back to 200.
        const float doubled = std::fmod(branch.joinArc - branch.forkArc + loop, loop);
        std::printf(", branch %d: %.0f m instead of %.0f m", b - 1, branch.length, doubled);
    }
    // Checkpoints, starting positions and walls are counted in the track read back, not in the one
    // in memory. The tile size shown is that of the first tile, so there must be at least one.
    std::printf(
        ", %zu checkpoints, %zu starting positions, %zu walls, %zu surface tile(s) of %dx%d px, %d detail "
        "strips, %.1f MB of textures as the game holds them\n",
        loaded->checkpoints.size(), loaded->startingPositions.size(), loaded->walls.size(),
        generator.Tiles().size(), generator.Tiles().front().width, generator.Tiles().front().height,
        painter.DetailStripCount(), static_cast<double>(painter.TextureBytes()) / 1e6);
    return 0;
}
