// trackgen: makes a complete track (track file, ground artwork, cover picture) from a closed centre
// line. Usage: trackgen CENTRELINE.json --assets ASSETS_DIR
// The centre-line file names the track and gives its points and widths; see docs/TRACK_FORMAT.md.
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

constexpr const char *usage =
    "usage: trackgen CENTRELINE.json --assets ASSETS_DIR\n"
    "Writes ASSETS_DIR/tracks/<id>.json, ASSETS_DIR/sprites/tracks/<id>_ground*.png and\n"
    "ASSETS_DIR/sprites/tracks/<id>_cover.png, then reads the track back to check it.\n";

bool ReadSettings(const std::filesystem::path &input, trackgen::GeneratorSettings &settings,
                  std::string *error) {
    TrackJsonReader r(input.string(), input.parent_path());
    auto text = r.ReadFile(input);
    std::optional<Json> doc;
    if (text)
        doc = r.ParseDocument(*text);
    if (doc && r.Object(*doc, "",
                        {"name", "id", "points", "roadWidth", "dirtWidth", "pixelsPerUnit",
                         "checkpointSpacing", "gridSize", "seed", "theme", "maxTile"})) {
        const Json &root = *doc;
        auto range = [&](const char *key, float value, float lo, float hi) {
            if (!r.Failed() && (value < lo || value > hi))
                r.Fail(key, "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
            return value;
        };
        if (const Json *name = r.Member(root, "", "name", true))
            settings.name = r.String(*name, "name");
        if (const Json *id = r.Member(root, "", "id", true)) {
            settings.id = r.String(*id, "id");
            for (char c : settings.id) {
                const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
                if (!ok && !r.Failed())
                    r.Fail("id", "may hold only a-z, 0-9, '_' and '-' (it names files)");
            }
        }
        if (const Json *points = r.Array(root, "", "points", true, 4)) {
            for (std::size_t i = 0; i < points->size() && !r.Failed(); ++i)
                settings.points.push_back(r.Vector((*points)[i], TrackJsonReader::Index("points", i)));
        }
        settings.roadWidth =
            range("roadWidth", r.PositiveField(root, "", "roadWidth", settings.roadWidth), 4, 60);
        settings.dirtWidth =
            range("dirtWidth", r.PositiveField(root, "", "dirtWidth", settings.dirtWidth), 1, 50);
        settings.pixelsPerUnit =
            range("pixelsPerUnit", r.PositiveField(root, "", "pixelsPerUnit", settings.pixelsPerUnit), 1, 64);
        settings.checkpointSpacing =
            range("checkpointSpacing",
                  r.PositiveField(root, "", "checkpointSpacing", settings.checkpointSpacing), 10, 200);
        if (const Json *grid = r.Member(root, "", "gridSize", false))
            settings.gridSize = r.Integer(*grid, "gridSize", 2, 16);
        if (const Json *seed = r.Member(root, "", "seed", false))
            settings.seed = static_cast<unsigned>(r.Integer(*seed, "seed", 0, 1 << 30));
        if (const Json *tile = r.Member(root, "", "maxTile", false))
            settings.maxTile = r.Integer(*tile, "maxTile", 256, 8192);
        if (const Json *theme = r.Member(root, "", "theme", false)) {
            settings.theme = r.String(*theme, "theme");
            if (!r.Failed() && settings.theme != "desert" && settings.theme != "grass")
                r.Fail("theme", "must be \"desert\" or \"grass\"");
        }
        for (std::size_t i = 0; i < settings.points.size() && !r.Failed(); ++i) {
            const auto &a = settings.points[i];
            const auto &b = settings.points[(i + 1) % settings.points.size()];
            if (platform::Vector2::Distance(a, b) < 1.0f)
                r.Fail(TrackJsonReader::Index("points", (i + 1) % settings.points.size()),
                       "is less than 1 m from the point before it");
        }
    }
    if (r.Failed())
        *error = r.Error();
    return !r.Failed();
}

} // namespace

int main(int argc, char **argv) {
    std::filesystem::path input, assets;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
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
    if (!ReadSettings(input, settings, &error)) {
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
    const std::filesystem::path trackFile = assets / "tracks" / (settings.id + ".json");
    if (!painter.SaveTiles(assets, &error) ||
        !painter.SaveCover(assets / generator.Track().cover->path, &error)) {
        std::fprintf(stderr, "trackgen: %s\n", error.c_str());
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(trackFile.parent_path(), ec);
    {
        std::ofstream out(trackFile, std::ios::binary | std::ios::trunc);
        out << scenes::TrackFile::Write(generator.Track());
        if (!out) {
            std::fprintf(stderr, "trackgen: %s: cannot be written\n", trackFile.string().c_str());
            return 2;
        }
    }
    // Read it back as the game will, so a generated track is known to load.
    auto loaded = scenes::TrackFile::Load(trackFile, assets, &error);
    if (!loaded) {
        std::fprintf(stderr, "trackgen: the written track does not load: %s\n", error.c_str());
        return 2;
    }
    std::printf(
        "trackgen: %s: %.0f m, %zu checkpoints, %zu starting positions, %zu ground tile(s) of %dx%d px\n",
        trackFile.string().c_str(), generator.Line().Length(), loaded->checkpoints.size(),
        loaded->startingPositions.size(), loaded->ground.size(), generator.Tiles().front().width,
        generator.Tiles().front().height);
    return 0;
}
