/*
 * Checks the best-times table and the settings against the preferences they are stored in. The
 * usual path is LoadHighScore to fill the table from a track's keys, SetPlayerName, ReturnRank to
 * insert a time and get its zero-based place or -1, then SaveScore to write the table back.
 * Ranking changes only the table in memory, so tests read the preferences directly to see what was
 * saved. Entries are often planted there without the manager, which allows gaps and unsorted
 * tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/persistence/HighScoreManager.h"
#include "game/persistence/SaveManager.h"
#include "platform/app/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"

using game::HighScoreManager;
using platform::PlayerPrefs;

namespace {

class HighScoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::SetStore(nullptr);
        PlayerPrefs::DeleteAll();
        // The length is fixed at five, and the expected places, cuts and blank lines below count
        // on it.
        manager = engine.GetWorld().CreateGameObject("scores")->AddComponent<HighScoreManager>(
            [](HighScoreManager& h) { h.highScoreLength = 5; });
    }
    void TearDown() override { PlayerPrefs::DeleteAll(); }
    // Writes an entry past the manager, at whatever place is asked for, so a test can leave a gap
    // or store times out of order.
    void Store(const std::string& track, int place, const std::string& name, float time) {
        PlayerPrefs::SetString(HighScoreManager::NameKey(track, place), name);
        PlayerPrefs::SetFloat(HighScoreManager::TimeKey(track, place), time);
    }
    std::vector<float> Times() const {
        std::vector<float> t;
        for (const auto& s : manager->scores) t.push_back(s.time);
        return t;
    }
    platform::Engine engine;
    // Points to a component created in the engine's world; the fixture does not delete it.
    HighScoreManager* manager = nullptr;
};

TEST_F(HighScoreTest, KeysJoinTheirPartsWithoutSeparator) {
    EXPECT_EQ(HighScoreManager::TimeKey("Desert", 0), "HighScoreDesert0Time");
    EXPECT_EQ(HighScoreManager::NameKey("Desert", 0), "HighScoreDesert0TimeName");
    // A and A1 share keys: entry 10 of A is entry 0 of A1.
    EXPECT_EQ(HighScoreManager::TimeKey("A", 10), HighScoreManager::TimeKey("A1", 0));
}

TEST_F(HighScoreTest, UnracedTrackGivesAnEmptyTableAndEmptyLines) {
    manager->LoadHighScore("Nowhere");
    EXPECT_TRUE(manager->scores.empty());
    auto listing = manager->ReturnScores();
    // The listing has one line for each place of the table, not for each entry, so an empty table
    // still gives five blank lines.
    ASSERT_EQ(listing.scoreLines.size(), 5u);
    for (const auto& line : listing.scoreLines) EXPECT_TRUE(line.empty());
}

TEST_F(HighScoreTest, GapsCloseUpOnLoadAndSaveRenumbersLeavingOldKeys) {
    Store("Desert", 0, "Red", 10);
    Store("Desert", 1, "Blue", 20);
    Store("Desert", 3, "Green", 40);
    // The time alone decides whether an entry exists; without its name it still loads.
    PlayerPrefs::DeleteKey(HighScoreManager::NameKey("Desert", 1)); // a name missing reads as empty
    manager->LoadHighScore("Desert");
    ASSERT_EQ(Times(), (std::vector<float>{10, 20, 40}));
    EXPECT_EQ(manager->scores[1].name, "");
    EXPECT_EQ(manager->scores[2].name, "Green");

    manager->SetPlayerName("Pink");
    // The stored places 0, 1 and 3 have closed up to 0, 1 and 2, so a time of 50 goes to place 3.
    EXPECT_EQ(manager->ReturnRank(50), 3);
    manager->SaveScore();
    // Green moves from stored place 3 to 2, and its former keys are then overwritten by the new
    // entry.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(HighScoreManager::TimeKey("Desert", 2)), 40.0f);
    EXPECT_EQ(PlayerPrefs::GetString(HighScoreManager::NameKey("Desert", 2)), "Green");
    // Place 3 now holds the new entry; place 4 was never written.
    EXPECT_EQ(PlayerPrefs::GetString(HighScoreManager::NameKey("Desert", 3)), "Pink");
    EXPECT_FALSE(PlayerPrefs::HasKey(HighScoreManager::TimeKey("Desert", 4)));
}

TEST_F(HighScoreTest, RankingInsertsCutsAndPutsEqualTimesBehind) {
    for (int i = 0; i < 5; ++i) Store("Desert", i, "P" + std::to_string(i), 10.0f * (i + 1));
    manager->LoadHighScore("Desert");
    // With 10, 20, 30, 40 and 50 loaded, 25 goes in at place 2 and pushes 50 off the end.
    EXPECT_EQ(manager->ReturnRank(25), 2);
    EXPECT_EQ(Times(), (std::vector<float>{10, 20, 25, 30, 40}));
    EXPECT_EQ(manager->ReturnRank(60), -1);
    EXPECT_EQ(Times(), (std::vector<float>{10, 20, 25, 30, 40}));
    const size_t writes = PlayerPrefs::Store()->WriteCount();
    // The latest rank is -1, and it alone decides: even the 25 inserted before stays unsaved.
    manager->SaveScore();
    EXPECT_EQ(PlayerPrefs::Store()->WriteCount(), writes); // nothing ranked, nothing written
    // An equal time on the full table's last place is the one cut off.
    EXPECT_EQ(manager->ReturnRank(40), -1);
}

TEST_F(HighScoreTest, EqualTimeRanksBehindAndTheOlderEntryKeepsItsName) {
    Store("Desert", 0, "Red", 10);
    Store("Desert", 1, "Blue", 20);
    manager->LoadHighScore("Desert");
    manager->SetPlayerName("Yellow");
    // The new 20 goes behind the stored one, so Blue keeps place 1 and nobody's time changes its
    // name.
    EXPECT_EQ(manager->ReturnRank(20), 2);
    manager->SaveScore();
    EXPECT_EQ(PlayerPrefs::GetString("HighScoreDesert1TimeName"), "Blue");
    EXPECT_EQ(PlayerPrefs::GetString("HighScoreDesert2TimeName"), "Yellow");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("HighScoreDesert2Time"), 20.0f);
}

TEST_F(HighScoreTest, ListingUnderlinesTheLatestResult) {
    Store("Desert", 0, "Blue", 10);
    manager->LoadHighScore("Desert");
    manager->SetPlayerName("Red");
    // 83.456 s is 1 minute 23.456 s, shown as 01:23:45: hundredths are cut, not rounded up to 46.
    // The line counts places from 1 while the rank counts from 0.
    ASSERT_EQ(manager->ReturnRank(83.456f), 1);
    auto listing = manager->ReturnScores();
    EXPECT_EQ(listing.scoreLines[0], "1-Blue-00:10:00");
    EXPECT_EQ(listing.scoreLines[1], "2-<u>Red</u>-01:23:45");
    // The name list stays free of the underline tags, so it can be used as plain text.
    EXPECT_EQ(listing.scoreNames[1], "Red");
    EXPECT_TRUE(listing.scoreLines[2].empty());
}

TEST_F(HighScoreTest, RankOfOneTrackNeverRenamesAnotherTracksEntry) {
    Store("Desert", 0, "Blue", 10);
    Store("Forest", 0, "Green", 10);
    manager->LoadHighScore("Desert");
    manager->SetPlayerName("Red");
    ASSERT_EQ(manager->ReturnRank(5), 0);
    manager->LoadHighScore("Forest");
    // Loading Forest has to drop the rank 0 earned on Desert. If it were kept, this save would put
    // Red on Forest's first entry.
    manager->SaveScore();
    EXPECT_EQ(PlayerPrefs::GetString("HighScoreForest0TimeName"), "Green");
    EXPECT_EQ(manager->ReturnScores().scoreLines[0], "1-Green-00:10:00"); // not underlined
}

// The keys a save writes are made when a table loads; they must follow the track and the length
// the table has when it is saved, and a table stored out of order is ranked as a whole.
TEST_F(HighScoreTest, SavedKeysFollowTheTrackAndLengthAtSaveTime) {
    Store("Desert", 0, "Red", 30);
    Store("Desert", 1, "Blue", 10);
    Store("Desert", 2, "Green", 20);
    manager->LoadHighScore("Desert");
    manager->SetPlayerName("Pink");
    // Stored as 30, 10, 20, the table must be sorted before the place is found; inserting 15 into
    // the unsorted order would give a wrong rank.
    EXPECT_EQ(manager->ReturnRank(15), 1);
    EXPECT_EQ(Times(), (std::vector<float>{10, 15, 20, 30}));

    // Named for another track without a load: the table goes under that track's keys.
    manager->SetMapName("Forest");
    // The table becomes 10, 12, 15, 20, 30, which puts the old 30 at place 4.
    EXPECT_EQ(manager->ReturnRank(12), 1);
    manager->SaveScore();
    EXPECT_EQ(PlayerPrefs::GetString(HighScoreManager::NameKey("Forest", 1)), "Pink");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(HighScoreManager::TimeKey("Forest", 4)), 30.0f);
    // The sorted table starts with 10, so a save under Desert's keys would have replaced this 30.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(HighScoreManager::TimeKey("Desert", 0)), 30.0f); // untouched

    // A longer table than at the load keeps its new places too.
    manager->highScoreLength = 7;
    // With the former length of five both times would be refused. Now 50 and 60 take places 5 and
    // 6, and one save must write both, though the table was loaded for five places.
    EXPECT_EQ(manager->ReturnRank(50), 5);
    EXPECT_EQ(manager->ReturnRank(60), 6);
    manager->SaveScore();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(HighScoreManager::TimeKey("Forest", 6)), 60.0f);
    EXPECT_EQ(PlayerPrefs::GetString(HighScoreManager::NameKey("Forest", 6)), "Pink");
}

TEST_F(HighScoreTest, LastPlayerNameIsNotRewrittenWhenUnchanged) {
    manager->SetPlayerName("Red");
    EXPECT_EQ(PlayerPrefs::GetString("LastPlayerName"), "Red");
    // Counting writes catches a needless store of the same name, which reading the value back
    // could not show.
    const size_t writes = PlayerPrefs::Store()->WriteCount();
    manager->SetPlayerName("Red");
    EXPECT_EQ(PlayerPrefs::Store()->WriteCount(), writes);
    manager->SetPlayerName("Blue");
    EXPECT_EQ(PlayerPrefs::Store()->WriteCount(), writes + 1);
}

TEST_F(HighScoreTest, ClearDeletesTheTableButNotTheLastName) {
    Store("Desert", 0, "Blue", 10);
    Store("Desert", 1, "Red", 20);
    manager->SetPlayerName("Red");
    manager->LoadHighScore("Desert");
    manager->ClearHighScores();
    manager->SetRank(-1);
    // Reloading reads the preferences again, so an empty table here means the entries are gone
    // from the store and not just from memory.
    manager->ReLoadHighScore();
    EXPECT_TRUE(manager->scores.empty());
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(PlayerPrefs::HasKey(HighScoreManager::TimeKey("Desert", i)));
        EXPECT_FALSE(PlayerPrefs::HasKey(HighScoreManager::NameKey("Desert", i)));
    }
    EXPECT_EQ(PlayerPrefs::GetString("LastPlayerName"), "Red");
}

TEST_F(HighScoreTest, SettingsRoundTripAndTheQualityMarker) {
    auto* saves = engine.GetWorld().CreateGameObject("saves")->AddComponent<game::SaveManager>();
    game::SettingsContainer fresh(6, 1, 1, 1);
    saves->LoadSettings(fresh);
    EXPECT_EQ(fresh.quality, 6); // empty store: unchanged
    EXPECT_FLOAT_EQ(fresh.musicVolume, 1.0f);

    // The quality key marks settings as saved. Once it is there, missing volumes read as 0 and
    // overwrite the 1 passed in; without it the container is left as it was.
    PlayerPrefs::SetInt("quality", 2);
    game::SettingsContainer onlyQuality(6, 1, 1, 1);
    saves->LoadSettings(onlyQuality);
    EXPECT_EQ(onlyQuality.quality, 2);
    EXPECT_FLOAT_EQ(onlyQuality.musicVolume, 0.0f);
    EXPECT_FLOAT_EQ(onlyQuality.soundVolume, 0.0f);
    EXPECT_FLOAT_EQ(onlyQuality.atmoVolume, 0.0f);

    // Four different values, given as quality, music, sound and atmosphere, would reveal two
    // volumes stored under each other's keys.
    saves->SaveSettings(game::SettingsContainer(3, 0.25f, 0.5f, 0.75f));
    game::SettingsContainer back(6, 1, 1, 1);
    // LoadSettings fills the container it is given and returns a reference to that same object,
    // not a copy.
    game::SettingsContainer& same = saves->LoadSettings(back);
    EXPECT_EQ(&same, &back);
    EXPECT_EQ(back.quality, 3);
    EXPECT_FLOAT_EQ(back.musicVolume, 0.25f);
    EXPECT_FLOAT_EQ(back.soundVolume, 0.5f);
    EXPECT_FLOAT_EQ(back.atmoVolume, 0.75f);
    EXPECT_TRUE(back.isCrossHairEnabled);
}

} // namespace
