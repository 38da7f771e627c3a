// The file the store writes stays what earlier builds wrote and read: a file kept from an earlier
// build loads, and the same changes give the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/SampleSaves.h"
#include "platform/prefs/TempFolder.h"

using platform::PreferenceStore;

namespace {

const std::filesystem::path kKeptFile =
    std::filesystem::path(TR_TEST_SOURCE_DIR) / "tests/fixtures/prefs/sample-saves.db";

std::vector<char> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ExpectTableOfRound(const PreferenceStore& store, int round) {
    for (int place = 0; place < 10; ++place) {
        SCOPED_TRACE("place " + std::to_string(place));
        EXPECT_EQ(store.GetFloat(sample_saves::TimeKey(place), -1.0f), sample_saves::TimeAt(round, place));
        EXPECT_EQ(store.GetString(sample_saves::NameKey(place)), sample_saves::NameAt(round, place));
    }
}

TEST(PreferenceStoreFormatTest, TheSameChangesWriteTheSameBytesAsTheKeptFile) {
    TempFolder folder;
    const auto file = folder / "preferences.db";
    {
        auto store = PreferenceStore::Open(file);
        ASSERT_TRUE(store->IsPersistent());
        sample_saves::Write(*store);
    }
    const std::vector<char> written = Bytes(file);
    std::vector<char> kept = Bytes(kKeptFile);
    ASSERT_EQ(written.size(), kept.size());
    ASSERT_GE(kept.size(), 100u);
    // Bytes 96-99 of the header name the SQLite library that wrote the file last, not our layout.
    std::copy(written.begin() + 96, written.begin() + 100, kept.begin() + 96);
    EXPECT_TRUE(written == kept) << "the store no longer writes the file earlier builds wrote";
}

TEST(PreferenceStoreFormatTest, AFileKeptFromAnEarlierBuildLoadsAndTakesNewSaves) {
    TempFolder folder;
    const auto file = folder / "preferences.db";
    std::filesystem::copy_file(kKeptFile, file);
    {
        auto store = PreferenceStore::Open(file);
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->GetInt("quality"), 5);
        EXPECT_FALSE(store->HasKey("musicVolume"));
        EXPECT_FALSE(store->HasKey("stale"));
        EXPECT_EQ(store->GetString("LastPlayerName"), "White");
        EXPECT_EQ(store->GetString("GhostDesert"), sample_saves::LongText('c', 6000));
        ExpectTableOfRound(*store, 2);
        // One more finish on top, as the next session would save it.
        for (int place = 0; place < 10; ++place) {
            store->SetString(sample_saves::NameKey(place), sample_saves::NameAt(3, place));
            store->SetFloat(sample_saves::TimeKey(place), sample_saves::TimeAt(3, place));
        }
        EXPECT_TRUE(store->Flush());
    }
    auto reopened = PreferenceStore::Open(file);
    ExpectTableOfRound(*reopened, 3);
    EXPECT_EQ(reopened->GetInt("quality"), 5);
}

} // namespace
