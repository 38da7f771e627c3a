/*
 * Checks the reading and writing of track files: that a good track arrives with its values, that
 * written text reads back the same, and that bad input is refused with one message. Most tests
 * start from the fixture track, either loaded from disk with TrackFile::Load or changed in memory
 * and passed to TrackFile::Parse. Refusals are driven by a table of BadTrack rows, each naming the
 * JSON path and part of the reason that must appear in the error. The last tests cover messages
 * for files on disk, symlinks around the assets folder, and the heading and box arithmetic of
 * TrackGeometry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "TrackTestSupport.h"
#include "scenes/track/TrackFile.h"
#include "scenes/track/TrackGeometry.h"

using scenes::TrackData;
using scenes::TrackFile;
using tracktest::FixtureAssets;
using tracktest::FixtureTrack;

namespace {

// The error pointer may be null, as in the tests that only need the track; the result is empty
// when loading fails.
std::optional<TrackData> LoadFixture(std::string* error) {
    return TrackFile::Load(FixtureTrack(), FixtureAssets(), error);
}

} // namespace

TEST(TrackFile, FixtureLoadsWithEveryValue) {
    std::string error;
    auto track = LoadFixture(&error);
    // The ASSERT lines stop the test before an empty optional is dereferenced or a missing entry
    // is indexed; the EXPECT lines let the remaining values be checked after a mismatch.
    ASSERT_TRUE(track) << error;
    EXPECT_EQ(track->name, "Fixture Square");
    ASSERT_TRUE(track->cover);
    EXPECT_EQ(track->cover->width, 16);

    ASSERT_EQ(track->ground.size(), 2u);
    const scenes::GroundSprite& ground = track->ground[0];
    // The path stays as the track file spells it, while file is the resolved location on disk.
    EXPECT_EQ(ground.image.path, "sprites/fixture_ground.png");
    EXPECT_EQ(ground.image.file,
              std::filesystem::weakly_canonical(FixtureAssets() / "sprites/fixture_ground.png"));
    EXPECT_EQ(ground.image.width, 80);
    EXPECT_EQ(ground.image.height, 65);
    EXPECT_EQ(ground.order, -100);
    EXPECT_EQ(ground.packing, scenes::SpritePacking::Rectangle);
    // Without a box in the file, the ray box is the sprite's rectangle in metres around its pivot.
    EXPECT_EQ(ground.box.center, (platform::Vector2{0, 5}));
    // The image is 80 by 65 pixels at 0.5 pixels per unit, so the box is 80 / 0.5 = 160 by 65 /
    // 0.5 = 130 metres.
    EXPECT_EQ(ground.box.size, (platform::Vector2{160, 130}));
    const scenes::GroundSprite& patch = track->ground[1];
    EXPECT_EQ(patch.packing, scenes::SpritePacking::Tight);
    // The patch uses only part of its 16x9 texture: with x = 2 and width 8 it covers columns 2 to
    // 9. The table below widens it to 20, which passes the right edge and is refused.
    EXPECT_EQ(patch.sourceRect.width, 8);
    EXPECT_EQ(patch.sourceRect.height, 4);
    // Pivot at the top-left corner: the box hangs right of and below the position.
    EXPECT_EQ(patch.box.center, (platform::Vector2{4, -52}));
    EXPECT_FLOAT_EQ(patch.color.g, 0.9f);

    ASSERT_EQ(track->walls.size(), 4u);
    EXPECT_TRUE(track->walls[0].closed); // closed unless said otherwise
    EXPECT_FALSE(track->walls[3].closed);

    ASSERT_EQ(track->checkpoints.size(), 4u);
    EXPECT_FLOAT_EQ(track->checkpoints[1].trigger.angle, 0.0f);
    // A spawn pose is optional, so code that uses a checkpoint has to test for it first.
    EXPECT_FALSE(track->checkpoints[3].spawn);
    // The third checkpoint is where the road forks: each alternative carries a trigger of its own
    // and may have its own spawn.
    ASSERT_EQ(track->checkpoints[2].alternatives.size(), 1u);
    EXPECT_EQ(track->checkpoints[2].alternatives[0].trigger.center, (platform::Vector2{0, 50}));
    ASSERT_TRUE(track->checkpoints[2].alternatives[0].spawn);

    ASSERT_EQ(track->startingPositions.size(), 2u);
    // -90 faces east, along the positive x axis; the geometry test at the end pins this
    // convention.
    EXPECT_FLOAT_EQ(track->startingPositions[1].angle, -90.0f);
    EXPECT_EQ(track->startLineExit, (platform::Vector2{16, -30}));

    ASSERT_EQ(track->decor.size(), 1u);
    EXPECT_EQ(track->decor[0].scale, (platform::Vector2{2, 2}));
    ASSERT_EQ(track->trucks.size(), 1u);
    EXPECT_EQ(track->trucks[0].curve, scenes::TruckCurve::CatmullRom);
    EXPECT_EQ(track->trucks[0].start.position, (platform::Vector2{-30, -10})); // first waypoint
    ASSERT_TRUE(track->trucks[0].colliderSize);
}

// Ties the track's numbers to its artwork: the points where cars start or must pass have to lie on
// pixels that read as road, the fork's other route included. Moving a checkpoint or repainting the
// fixture image without the other fails here.
TEST(TrackFile, FixtureGroundMatchesItsLayout) {
    auto track = LoadFixture(nullptr);
    ASSERT_TRUE(track);
    tracktest::GroundReader ground(*track);
    ASSERT_TRUE(ground.Loaded());
    for (const scenes::TrackCheckpoint& c : track->checkpoints) {
        EXPECT_TRUE(ground.At(c.trigger.center)->IsRoad());
        for (const scenes::CheckpointRoute& a : c.alternatives)
            EXPECT_TRUE(ground.At(a.trigger.center)->IsRoad());
    }
    for (const scenes::TrackPose& p : track->startingPositions) EXPECT_TRUE(ground.At(p.position)->IsRoad());
    // The middle of the square lies inside the loop, so a reader that called everything road would
    // fail here.
    EXPECT_FALSE(ground.At({0, 0})->IsRoad());
    EXPECT_FALSE(ground.At({0, 40})->IsRoad()); // the island between the fork's lanes
}

// Writes a track, parses the text and writes it again; the two texts must be identical. Because a
// field that Write left out would be missing from both texts, selected values are also compared
// with the original track.
TEST(TrackFile, WriteThenParseGivesTheSameTrack) {
    auto track = LoadFixture(nullptr);
    ASSERT_TRUE(track);
    EXPECT_FALSE(track->background); // optional: without it the cameras keep their colour
    EXPECT_FALSE(track->theme);      // optional: without it the race keeps the menus' atmosphere
    // Both optional fields are filled in so that the round trip covers them too.
    track->background = platform::Color{0.8f, 0.675f, 0.5f, 1.0f};
    track->theme = "grass";
    const std::string first = TrackFile::Write(*track);
    std::string error;
    auto again = TrackFile::Parse(first, "written.json", FixtureAssets(), &error);
    ASSERT_TRUE(again) << error << "\n" << first;
    EXPECT_EQ(TrackFile::Write(*again), first);
    ASSERT_EQ(again->checkpoints.size(), track->checkpoints.size());
    EXPECT_EQ(again->checkpoints[2].alternatives.size(), 1u);
    EXPECT_EQ(again->ground[1].sourceRect.x, 2);
    EXPECT_EQ(again->ground[1].packing, scenes::SpritePacking::Tight);
    EXPECT_EQ(again->trucks[0].colliderSize, track->trucks[0].colliderSize);
    EXPECT_EQ(again->background, track->background);
    // 0.8f is not exactly 0.8, so the text must hold the rounded decimals and not the float's long
    // expansion. The alpha of 1 is not written, and the track read back still equals the original.
    EXPECT_NE(first.find("\"background\": [0.8, 0.675, 0.5]"), std::string::npos) << first;
    EXPECT_EQ(again->theme, track->theme);
    EXPECT_NE(first.find("\"theme\": \"grass\""), std::string::npos) << first;

    // Drawn-only artwork keeps its flag and writes no ray box.
    track->ground[1].surface = false;
    // Parsing this text also proves that the box was left out, since the reader refuses a box on
    // artwork whose surface is false.
    const std::string art = TrackFile::Write(*track);
    auto drawn = TrackFile::Parse(art, "art.json", FixtureAssets(), &error);
    ASSERT_TRUE(drawn) << error << "\n" << art;
    EXPECT_FALSE(drawn->ground[1].surface);
    EXPECT_TRUE(drawn->ground[0].surface);
    EXPECT_EQ(TrackFile::Write(*drawn), art);
    EXPECT_NE(art.find("\"surface\": false"), std::string::npos) << art;
    // The flag is put back so that the next part differs from the fixture only in its tiny sizes
    // and the two optional fields.
    track->ground[1].surface = true;

    // Values below the 0.0001 rounding keep their few significant digits: a tiny positive size or
    // scale written as 0 would make the written file one the reader refuses.
    track->ground[0].pixelsPerUnit = 0.00004f;
    // At four decimals both 0.00004 and 0.00002 would come out as 0, and the reader demands sizes
    // greater than 0. The ordinary 3.0 beside the tiny value goes through the same writer.
    track->trucks[0].colliderSize = platform::Vector2{0.00002f, 3.0f};
    const std::string tiny = TrackFile::Write(*track);
    auto back = TrackFile::Parse(tiny, "tiny.json", FixtureAssets(), &error);
    ASSERT_TRUE(back) << error << "\n" << tiny;
    EXPECT_FLOAT_EQ(back->ground[0].pixelsPerUnit, 0.00004f);
    EXPECT_FLOAT_EQ(back->trucks[0].colliderSize->x, 0.00002f);
    EXPECT_EQ(TrackFile::Write(*back), tiny);
}

// Every refusal names the file, the field and the reason, and the loader survives it.
struct BadTrack {
    // Labels the case and, with other characters turned into underscores, becomes part of the
    // test's name, so two rows must not share a label.
    const char* what;
    // GoogleTest finds this by argument-dependent lookup and prints the label for the parameter
    // instead of a dump of the struct's bytes.
    friend void PrintTo(const BadTrack& b, std::ostream* os) { *os << b.what; }
    std::function<void(nlohmann::json&)> change; // applied to the fixture; unused when text is set
    // An empty string here means that change is used, which is why the empty-file case holds a
    // space and a newline instead of nothing.
    std::string text;                            // raw file text, for damage JSON cannot express
    std::string field;                           // expected JSON path ("" = the file as a whole)
    std::string reason;                          // expected part of the reason
};

// Carries no state of its own; it only gives GoogleTest a suite to which the table of rows can be
// attached.
class TrackFileRefuses : public ::testing::TestWithParam<BadTrack> {};

// Builds the bad text, parses it and checks the error's shape: file name, then the field path if
// there is one, then the reason, all on one line. For example, the row "no name" must give an
// error that starts with "bad.json: name: " and contains "missing required field".
TEST_P(TrackFileRefuses, WithFileFieldAndReason) {
    const BadTrack& bad = GetParam();
    std::string text = bad.text;
    if (text.empty()) {
        // The fixture is read afresh for each row, so one row's change cannot leak into another. A
        // row without text must supply change, because calling an empty std::function throws.
        nlohmann::json doc = nlohmann::json::parse(tracktest::ReadText(FixtureTrack()));
        bad.change(doc);
        text = doc.dump(2);
    }
    std::string error;
    // "bad.json" is only the name to be shown in messages; the text itself is passed in and no
    // such file is needed.
    auto track = TrackFile::Parse(text, "bad.json", FixtureAssets(), &error);
    EXPECT_FALSE(track);
    const std::string prefix = bad.field.empty() ? "bad.json: " : "bad.json: " + bad.field + ": ";
    // rfind with position 0 can match only at the start, so this tests that the error begins with
    // the prefix without searching the rest.
    EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
    EXPECT_NE(error.find(bad.reason), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one message: " << error;
}

namespace {
using J = nlohmann::json;
std::string FixtureText() {
    return tracktest::ReadText(FixtureTrack());
}
// Replaces the first occurrence only. If the target is gone, for instance because the fixture was
// reformatted, the result is a sentence that is not JSON, so the row fails instead of quietly
// parsing an unchanged fixture.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    return at == std::string::npos ? "replace target missing: " + from : text.replace(at, from.size(), to);
}
} // namespace

INSTANTIATE_TEST_SUITE_P(
    Table, TrackFileRefuses,
    ::testing::Values(
        BadTrack{"empty", {}, " \n", "", "file is empty"},
        BadTrack{"not JSON", {}, "track: desert", "", "malformed JSON at line 1, column "},
        BadTrack{"binary", {}, std::string("\x89PNG\r\n\x1a\n\0\0", 10), "", "last read: '\\x89'"},
        BadTrack{"stray comma", {}, Replace(FixtureText(), "\"order\": -100\n", "\"order\": -100,\n"), "ground[0]",
                 "malformed JSON at line 11"},
        BadTrack{"truncated", {}, FixtureText().substr(0, FixtureText().size() / 2), "", "truncated file"},
        BadTrack{"NaN literal", {}, Replace(FixtureText(), "\"pixelsPerUnit\": 0.5", "\"pixelsPerUnit\": NaN"),
                 "ground[0].pixelsPerUnit", "malformed JSON"},
        BadTrack{"overflow to infinity", {},
                 Replace(FixtureText(), "\"exit\": {\"center\": [-2, 30], \"size\": [16, 4]",
                         "\"exit\": {\"center\": [-2, 30], \"size\": [1e999, 4]"),
                 "checkpoints[2].exit.size[0]", "out of range"},
        BadTrack{"top level array", {}, "[1, 2]", "", "JSON object at the top level"},
        BadTrack{"unknown version", [](J& d) { d["version"] = 2; }, {}, "version", "unknown version 2"},
        BadTrack{"version as text", [](J& d) { d["version"] = "1"; }, {}, "version", "must be a whole number"},
        BadTrack{"no version", [](J& d) { d.erase("version"); }, {}, "version", "missing required field"},
        BadTrack{"no name", [](J& d) { d.erase("name"); }, {}, "name", "missing required field"},
        BadTrack{"empty name", [](J& d) { d["name"] = ""; }, {}, "name", "must not be empty"},
        BadTrack{"no start line exit", [](J& d) { d.erase("startLineExit"); }, {}, "startLineExit", "missing"},
        BadTrack{"no ground", [](J& d) { d["ground"] = J::array(); }, {}, "ground", "at least 1 entry"},
        BadTrack{"surface as text", [](J& d) { d["ground"][1]["surface"] = "no"; }, {}, "ground[1].surface",
                 "must be true or false"},
        BadTrack{"drawn-only artwork with a ray box",
                 [](J& d) {
                     // The fixture's first ground sprite is a surface, where a box is allowed; it
                     // is the combination with surface set to false that must be refused.
                     d["ground"][0]["surface"] = false;
                     d["ground"][0]["box"] = {{"center", {0, 5}}, {"size", {10, 10}}};
                 },
                 {}, "ground[0].box", "no ground box"},
        BadTrack{"number as text", [](J& d) { d["checkpoints"][1]["trigger"]["center"][0] = "50"; }, {},
                 "checkpoints[1].trigger.center[0]", "must be a number, got a string (\"50\")"},
        BadTrack{"huge number", [](J& d) { d["cameraStartingPosition"][1] = 1e30; }, {}, "cameraStartingPosition[1]",
                 "out of range"},
        BadTrack{"point with three values", [](J& d) { d["startLineExit"] = {1, 2, 3}; }, {}, "startLineExit",
                 "must be a point [x, y]"},
        BadTrack{"checkpoint without exit", [](J& d) { d["checkpoints"][2].erase("exit"); }, {},
                 "checkpoints[2].exit", "every checkpoint needs an exit box"},
        BadTrack{"route without exit", [](J& d) { d["checkpoints"][2]["alternatives"][0].erase("exit"); }, {},
                 "checkpoints[2].alternatives[0].exit", "needs an exit box"},
        BadTrack{"empty alternatives", [](J& d) { d["checkpoints"][2]["alternatives"] = J::array(); }, {},
                 "checkpoints[2].alternatives", "at least 1 entry"},
        BadTrack{"exit apart from trigger", [](J& d) { d["checkpoints"][1]["exit"]["center"] = {50, 20}; }, {},
                 "checkpoints[1].exit", "does not overlap the trigger box"},
        BadTrack{"exit behind trigger", [](J& d) { d["checkpoints"][1]["exit"]["center"] = {50, -2}; }, {},
                 "checkpoints[1].exit", "further along the driving direction"},
        BadTrack{"zero size", [](J& d) { d["checkpoints"][2]["exit"]["size"] = {0, 4}; }, {},
                 "checkpoints[2].exit.size[0]", "must be greater than 0"},
        BadTrack{"spawn inside own boxes", [](J& d) { d["checkpoints"][0]["spawn"]["position"] = {1, -30}; }, {},
                 "checkpoints[0].spawn.position", "inside the checkpoint's own boxes"},
        BadTrack{"one checkpoint", [](J& d) { auto& c = d["checkpoints"];
                                                     // Erasing from the second entry to the end leaves
                                                     // one checkpoint, one short of the minimum of two.
                                                     c.erase(c.begin() + 1, c.end()); }, {}, "checkpoints", "at least 2 entries, got 1"},
        BadTrack{"one starting position", [](J& d) { d["startingPositions"].erase(1); }, {}, "startingPositions",
                 "at least 2 entries, got 1"},
        BadTrack{"car starts on the line", [](J& d) { d["startingPositions"][1]["position"] = {1, -31}; }, {},
                 "startingPositions[1].position", "inside the start line's boxes"},
        BadTrack{"negative pixels per unit", [](J& d) { d["ground"][0]["pixelsPerUnit"] = -1; }, {},
                 "ground[0].pixelsPerUnit", "must be greater than 0"},
        BadTrack{"background with alpha", [](J& d) { d["background"] = {0.8, 0.7, 0.5, 0.5}; }, {}, "background",
                 "must be opaque"},
        BadTrack{"background too bright", [](J& d) { d["background"] = {0.8, 1.5, 0.5}; }, {}, "background[1]",
                 "from 0 to 1"},
        BadTrack{"background by name", [](J& d) { d["background"] = "sand"; }, {}, "background",
                 "must be a colour"},
        BadTrack{"theme as a number", [](J& d) { d["theme"] = 2; }, {}, "theme", "must be a string"},
        BadTrack{"theme empty", [](J& d) { d["theme"] = ""; }, {}, "theme", "must not be empty"},
        BadTrack{"theme as a path", [](J& d) { d["theme"] = "../sounds/wind"; }, {}, "theme",
                 "only lower-case letters, digits"},
        BadTrack{"theme in capitals", [](J& d) { d["theme"] = "Desert"; }, {}, "theme",
                 "only lower-case letters, digits"},
        BadTrack{"theme too long", [](J& d) { d["theme"] = std::string(33, 'a'); }, {}, "theme",
                 "1 to 32 characters"},
        BadTrack{"misspelt field", [](J& d) { d["ground"][0]["pixelPerUnit"] = 8; }, {}, "ground[0].pixelPerUnit",
                 "unknown field"},
        BadTrack{"fractional order", [](J& d) { d["ground"][0]["order"] = 3.5; }, {}, "ground[0].order",
                 "whole number"},
        BadTrack{"rect outside texture", [](J& d) { d["ground"][1]["sourceRect"]["width"] = 20; }, {},
                 "ground[1].sourceRect", "reaches outside the 16x9 texture"},
        BadTrack{"packing unknown", [](J& d) { d["ground"][1]["packing"] = "loose"; }, {}, "ground[1].packing",
                 "\"rectangle\" or \"tight\""},
        BadTrack{"colour above one", [](J& d) { d["ground"][1]["color"][0] = 2; }, {}, "ground[1].color[0]",
                 "from 0 to 1"},
        BadTrack{"image going up", [](J& d) { d["ground"][0]["image"] = "../tracks/square.json"; }, {},
                 "ground[0].image", "contains \"..\""},
        BadTrack{"image hidden dots", [](J& d) { d["ground"][0]["image"] = "sprites/../../tracks/x.png"; }, {},
                 "ground[0].image", "contains \"..\""},
        BadTrack{"image absolute", [](J& d) { d["cover"] = "/etc/hostname"; }, {}, "cover", "is absolute"},
        BadTrack{"image backslash", [](J& d) { d["cover"] = "sprites\\fixture_cover.png"; }, {}, "cover", "'\\'"},
        BadTrack{"image missing", [](J& d) { d["decor"][0]["image"] = "sprites/cactus_gone.png"; }, {},
                 "decor[0].image", "not found in the assets folder"},
        BadTrack{"image a folder", [](J& d) { d["decor"][0]["image"] = "sprites"; }, {}, "decor[0].image", "not a file"},
        BadTrack{"image not a PNG", [](J& d) { d["trucks"][0]["sprite"]["image"] = "sprites/not_a_png.png"; }, {},
                 "trucks[0].sprite.image", "is not a PNG image"},
        BadTrack{"image over the pixel budget", [](J& d) { d["cover"] = "sprites/fixture_huge.png"; }, {}, "cover",
                 "has an unusable size 8192x8192"},
        BadTrack{"image not text", [](J& d) { d["cover"] = 7; }, {}, "cover", "must be a string"},
        BadTrack{"wall points repeated", [](J& d) { d["walls"][0]["points"][1] = {-60, -40}; }, {},
                 "walls[0].points[1]", "closer than 0.01 m"},
        BadTrack{"closed wall of two points", [](J& d) { auto& p = d["walls"][1]["points"];
                                                                 // Keeps the first two points only; a closed outline
                                                                 // needs three to enclose anything.
                                                                 p.erase(p.begin() + 2, p.end()); }, {}, "walls[1].points",
                 "at least 3 entries"},
        BadTrack{"decor beyond its bound", [](J& d) { d["decor"] = J::array();
                                                               // 4097 is one more than the limit. The entries are
                                                               // bare numbers and not valid decor, so getting the
                                                               // count in the message shows that the limit is
                                                               // checked before the entries are read.
                                                               for (int i = 0; i < 4097; ++i) d["decor"].push_back(7); },
                 {}, "decor", "holds 4097 entries; at most 4096"},
        BadTrack{"closed as text", [](J& d) { d["walls"][0]["closed"] = "yes"; }, {}, "walls[0].closed",
                 "must be true or false"},
        BadTrack{"truck curve", [](J& d) { d["trucks"][0]["curve"] = "spline"; }, {}, "trucks[0].curve",
                 "\"linear\", \"catmullrom\" or \"bezier\""},
        BadTrack{"truck lap time", [](J& d) { d["trucks"][0]["lapTime"] = 0; }, {}, "trucks[0].lapTime",
                 "greater than 0"},
        BadTrack{"decor scale zero", [](J& d) { d["decor"][0]["scale"] = 0; }, {}, "decor[0].scale", "must not be 0"}),
    [](const ::testing::TestParamInfo<BadTrack>& info) {
        std::string name = info.param.what;
        // GoogleTest accepts only letters, digits and underscores in these names, so "top level
        // array" becomes "top_level_array". The cast is needed because std::isalnum is undefined
        // for negative char values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// Load puts the path it was given at the front of the message, where Parse uses the name passed to
// it. The same error string serves all the calls, so each failure has to replace the text of the
// one before.
TEST(TrackFile, LoadNamesTheFileOnDisk) {
    const auto dir = tracktest::SourceDir() / "tests" / "fixtures" / "tracks";
    std::string error;
    EXPECT_FALSE(TrackFile::Load(dir / "truncated.json", FixtureAssets(), &error));
    EXPECT_EQ(error.rfind((dir / "truncated.json").string() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find("truncated file"), std::string::npos) << error;

    EXPECT_FALSE(TrackFile::Load(dir / "malformed.json", FixtureAssets(), &error));
    EXPECT_NE(error.find("malformed.json: ground[1]: malformed JSON at line 6"), std::string::npos) << error;

    EXPECT_FALSE(TrackFile::Load(dir / "absent.json", FixtureAssets(), &error));
    EXPECT_NE(error.find("absent.json: file not found"), std::string::npos) << error;

    // A folder exists but cannot be read as a track, so it must get a different reason from the
    // absent file above.
    EXPECT_FALSE(TrackFile::Load(dir, FixtureAssets(), &error));
    EXPECT_NE(error.find("is not a file"), std::string::npos) << error;

    // The track itself is good here; the missing assets folder first shows when an image is looked
    // up, so the message names the field cover.
    EXPECT_FALSE(TrackFile::Load(FixtureTrack(), dir / "no-such-assets", &error));
    EXPECT_NE(error.find("cover: assets folder"), std::string::npos) << error;
}

// Symlinks are followed before the assets folder is checked: a link inside the folder that leads out
// of it is refused, one that stays inside is fine, and a sibling folder whose name merely starts
// like the assets folder's is outside it.
TEST(TrackFile, SymlinksResolveWithinTheAssetsFolder) {
    namespace fs = std::filesystem;
    tracktest::ScratchDir scratch;
    const fs::path assets = scratch.path / "assets";
    // This path begins with the same characters as the assets path, so a check that merely
    // compared string prefixes would take it for a place inside.
    const fs::path lookalike = scratch.path / "assets-old";
    fs::create_directories(assets / "sprites");
    fs::create_directories(lookalike);
    fs::copy_file(FixtureAssets() / "sprites/fixture_ground.png", assets / "sprites/fixture_ground.png");
    fs::copy_file(FixtureAssets() / "sprites/fixture_cover.png", scratch.path / "outside.png");
    fs::copy_file(FixtureAssets() / "sprites/fixture_cover.png", lookalike / "cover.png");
    // A relative link target is resolved from the folder that holds the link: two levels up from
    // assets/sprites is the scratch folder, where outside.png lies.
    fs::create_symlink("../../outside.png", assets / "sprites/escape.png");
    fs::create_symlink(lookalike / "cover.png", assets / "sprites/lookalike.png");
    fs::create_symlink("fixture_ground.png", assets / "sprites/alias.png");
    fs::create_directory_symlink(assets, scratch.path / "linked-assets");

    nlohmann::json doc = nlohmann::json::parse(tracktest::ReadText(FixtureTrack()));
    // Only the ground image was copied into the scratch assets under its own name. Decor, trucks
    // and the second ground sprite are dropped so that no other missing image causes the refusal.
    doc.erase("decor");
    doc.erase("trucks");
    doc["ground"].erase(1);
    // Writes each cover into the shared document, overwriting the last one, so the calls differ
    // only in the cover and the assets root.
    auto parse = [&](const std::string& cover, const fs::path& root, std::string* error) {
        doc["cover"] = cover;
        return TrackFile::Parse(doc.dump(), "links.json", root, error);
    };
    std::string error;
    EXPECT_FALSE(parse("sprites/escape.png", assets, &error));
    // The message quotes the path as written in the track, not the target of the link.
    EXPECT_NE(error.find("links.json: cover: path \"sprites/escape.png\" leads outside the assets folder"),
              std::string::npos)
        << error;
    EXPECT_FALSE(parse("sprites/lookalike.png", assets, &error));
    EXPECT_NE(error.find("leads outside the assets folder"), std::string::npos) << error;

    auto inside = parse("sprites/alias.png", assets, &error);
    ASSERT_TRUE(inside) << error;
    // The stored file is the link's final target, so the alias and the image it points to give the
    // same path.
    EXPECT_EQ(inside->cover->file, fs::weakly_canonical(assets / "sprites/fixture_ground.png"));
    // The assets folder itself may be reached through a link.
    EXPECT_TRUE(parse("sprites/alias.png", scratch.path / "linked-assets", &error)) << error;
}

// Pins the angle convention and the box tests. In the last check the centres are about 5.66 apart
// across the boxes' short sides, while two half-widths add up to only 1, so they are separate.
// Their upright bounding boxes reach about 3.89 from each centre and would meet.
TEST(TrackFile, GeometryAgreesOnHeadings) {
    using scenes::TrackGeometry;
    EXPECT_NEAR(TrackGeometry::Forward(-90).x, 1.0f, 1e-6f); // -90 faces east
    EXPECT_NEAR(TrackGeometry::Forward(90).x, -1.0f, 1e-6f);
    // Straight down could be given as 180 or -180; the positive value is the one expected.
    EXPECT_NEAR(TrackGeometry::HeadingOf({0, -1}), 180.0f, 1e-4f);
    // Turned by -90, the 16 runs along y and the 4 along x, so the box spans x from 8 to 12 and y
    // from -8 to 8. The points at 11.9 and 12.1 fall on either side of its edge.
    const scenes::TrackBox box{{10, 0}, {16, 4}, -90}; // across a road running east
    EXPECT_TRUE(TrackGeometry::Contains(box, {11.9f, 7.9f}));
    EXPECT_FALSE(TrackGeometry::Contains(box, {12.1f, 0}));
    // Centred at 13.9 the second box starts at x = 11.9 and shares a strip 0.1 wide with the
    // first; centred at 14.1 it starts at 12.1 and leaves a gap.
    EXPECT_TRUE(TrackGeometry::Overlap(box, {{13.9f, 0}, {16, 4}, -90}));
    EXPECT_FALSE(TrackGeometry::Overlap(box, {{14.1f, 0}, {16, 4}, -90}));
    // Turned boxes that share no area although their bounding boxes would.
    EXPECT_FALSE(TrackGeometry::Overlap({{0, 0}, {10, 1}, 45}, {{4, -4}, {10, 1}, 45}));
}
