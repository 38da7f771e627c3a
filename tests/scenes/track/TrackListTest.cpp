/*
 * Checks how a track list written as JSON turns into entries, and which mistakes cost the whole
 * list or just one track. Load starts from a file and Parse from text plus a label that opens the
 * error messages; both look up covers and track files under the asset folder they are given. An
 * empty result means the list was refused and the reason is in the error string, while a list that
 * loads can still carry messages about single tracks it dropped. The tests share no state: some
 * read the game's own assets, the others the fixture assets made to contain faults.
 */
#include <gtest/gtest.h>

#include "TrackTestSupport.h"
#include "scenes/track/TrackFile.h"
#include "scenes/track/TrackList.h"

using scenes::TrackList;
using tracktest::FixtureAssets;
using tracktest::GameAssets;

// The shipped list: every entry's track loads, and its name is the track's own name, since the
// high-score table is looked up by either.
TEST(TrackList, ShippedListNamesLoadableTracks) {
    std::string error;
    auto list = TrackList::Load(GameAssets() / "tracks/tracks.json", GameAssets(), &error);
    // ASSERT rather than EXPECT, because the lines below dereference list and must not run when it
    // is empty.
    ASSERT_TRUE(list) << error;
    ASSERT_FALSE(list->entries.empty());
    EXPECT_EQ(list->entries[0].name, "Desert");
    EXPECT_EQ(list->IndexOf("Desert"), 0);
    EXPECT_EQ(list->IndexOf("Moon"), -1);
    for (const TrackList::Entry& entry : list->entries) {
        auto track = scenes::TrackFile::Load(entry.trackFile, GameAssets(), &error);
        ASSERT_TRUE(track) << error;
        EXPECT_EQ(track->name, entry.name);
        EXPECT_GT(entry.cover.width, 0);
    }
}

// The names are out of alphabetical order on purpose: a sorted list would put A at 0 and B at 1.
// All three entries share one cover and one track file, which is accepted; it is a repeated name
// that gets an entry refused.
TEST(TrackList, KeepsTheOrderOfTheFile) {
    const std::string text = R"({"version": 1, "tracks": [
        {"name": "B", "cover": "sprites/tracks/desert_cover.png", "file": "tracks/desert.json"},
        {"name": "A", "cover": "sprites/tracks/desert_cover.png", "file": "tracks/desert.json"},
        {"name": "C", "cover": "sprites/tracks/desert_cover.png", "file": "tracks/desert.json"}]})";
    std::string error;
    auto list = TrackList::Parse(text, "order.json", GameAssets(), &error);
    ASSERT_TRUE(list) << error;
    ASSERT_EQ(list->entries.size(), 3u);
    EXPECT_EQ(list->entries[0].name, "B");
    EXPECT_EQ(list->entries[1].name, "A");
    EXPECT_EQ(list->IndexOf("C"), 2);
    // Entries hold the resolved path, not the text from the JSON, so the expected path is
    // normalised in the same way before comparing.
    EXPECT_EQ(list->entries[2].trackFile,
              std::filesystem::weakly_canonical(GameAssets() / "tracks/desert.json"));
}

TEST(TrackList, RefusesABadListWithFileFieldAndReason) {
    struct Case {
        std::string text, expected;
    };
    // The valid remainder of an entry, without braces, so that a case using it fails only for what
    // it adds.
    const std::string entry = R"("cover": "sprites/tracks/desert_cover.png", "file": "tracks/desert.json")";
    // In the first case the entry is closed but the array is not, so the fault is reported at
    // tracks[1], where the next entry would begin. The cases with a bad cover or file hold a
    // single track, so refusing it leaves nothing to play; beside a good track, the same missing
    // file only drops its own entry in the test further down.
    const std::vector<Case> cases{
        {R"({"version": 1, "tracks": [{"name": "X", )" + entry + "}", "list.json: tracks[1]: truncated file"},
        {R"({"version": 3, "tracks": []})", "list.json: version: unknown version 3"},
        {R"({"version": 1, "tracks": []})", "list.json: tracks: needs at least 1 entry"},
        {R"({"version": 1})", "list.json: tracks: missing required field"},
        {R"({"version": 1, "tracks": [{"name": "X", "cover": "sprites/tracks/desert_cover.png", "file": "tracks/gone.json"}]})",
         "list.json: tracks[0].file: file \"tracks/gone.json\" not found"},
        {R"({"version": 1, "tracks": [{"name": "X", "cover": "../cover.png", "file": "tracks/desert.json"}]})",
         "list.json: tracks[0].cover: path \"../cover.png\" contains \"..\""},
        {R"({"version": 1, "tracks": [{"name": "X", "file": "tracks/desert.json"}]})",
         "list.json: tracks[0].cover: missing required field"},
        {R"({"version": 1, "tracks": [{"name": 5, )" + entry + "}]}",
         "list.json: tracks[0].name: must be a string"},
        {R"({"version": 1, "tracks": [{"name": "X", "scene": 2, )" + entry + "}]}",
         "list.json: tracks[0].scene: unknown field"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(TrackList::Parse(c.text, "list.json", GameAssets(), &error)) << c.text;
        // rfind with position 0 can only match at the very start, so this is a prefix test: the
        // message may go on after the expected text.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error << "\nwanted: " << c.expected;
    }
    std::string error;
    EXPECT_FALSE(TrackList::Load(GameAssets() / "tracks/none.json", GameAssets(), &error));
    EXPECT_NE(error.find("none.json: file not found"), std::string::npos) << error;
}

// A bad cover, a missing or damaged track file or a repeated name leaves out that track alone, with
// one message naming the file and the field; the good track stays playable.
TEST(TrackList, LeavesOutOnlyTheTracksThatAreRefused) {
    std::string error;
    auto list = TrackList::Load(FixtureAssets() / "tracks/tracks.json", FixtureAssets(), &error);
    ASSERT_TRUE(list) << error;
    ASSERT_EQ(list->entries.size(), 1u);
    EXPECT_EQ(list->entries[0].name, "Square");
    // In the order of the file, since each message is compared with the expectation at the same
    // index. The third stops at the colon because the track's own error follows there.
    const std::vector<std::string> expected{
        "tracks.json: tracks[1].cover: \"sprites/not_a_png.png\" is not a PNG image",
        "tracks.json: tracks[2].file: file \"tracks/gone.json\" not found",
        "tracks.json: tracks[3].file: the track is refused: ",
        "tracks.json: tracks[4].name: \"Square\" is listed twice",
    };
    ASSERT_EQ(list->refused.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NE(list->refused[i].find(expected[i]), std::string::npos) << list->refused[i];
        EXPECT_NE(list->refused[i].find("left out"), std::string::npos) << list->refused[i];
    }
    // Without reading the track files, the damaged one is not noticed here.
    list = TrackList::Load(FixtureAssets() / "tracks/tracks.json", FixtureAssets(), &error, false);
    ASSERT_TRUE(list) << error;
    // Square plus tracks[3], whose damage shows only when the track file itself is read.
    EXPECT_EQ(list->entries.size(), 2u);

    // Too many entries for a track selection: refused whole.
    std::string many = R"({"version": 1, "tracks": [)";
    // The bound is inclusive, so with a limit of 64 this writes 65 entries, T0 to T64. The names
    // differ, so the count is the only thing wrong.
    for (std::size_t i = 0; i <= TrackList::kMaxTracks; ++i)
        many += (i ? "," : "") + std::string(R"({"name": "T)") + std::to_string(i) +
                R"(", "cover": "sprites/fixture_cover.png", "file": "tracks/square.json"})";
    many += "]}";
    EXPECT_FALSE(TrackList::Parse(many, "many.json", FixtureAssets(), &error, false));
    EXPECT_NE(error.find("many.json: tracks: 65 entries; at most 64"), std::string::npos) << error;
}
