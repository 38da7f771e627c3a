/*
 * Checks that the static PlayerPrefs calls go to the store that was set, or to an internal
 * in-memory one when there is none. The internal store lives as long as the process, so its values
 * outlast a change of store and have to be cleared after each test.
 */
#include <gtest/gtest.h>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/TempFolder.h"

using platform::PlayerPrefs;
using platform::PreferenceStore;

namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Detach first: DeleteAll empties the store in use, and it is the internal one that must
        // be emptied here.
        PlayerPrefs::SetStore(nullptr);
        PlayerPrefs::DeleteAll(); // the internal store outlives the test
    }
    TempFolder folder;
};

TEST_F(PlayerPrefsTest, WithoutAStoreCallsGoToAnInMemoryOne) {
    ASSERT_NE(PlayerPrefs::Store(), nullptr);
    EXPECT_FALSE(PlayerPrefs::Store()->IsPersistent());
    PlayerPrefs::SetInt("quality", 2);
    PlayerPrefs::SetFloat("musicVolume", 0.25f);
    PlayerPrefs::SetString("LastPlayerName", "Green");
    EXPECT_TRUE(PlayerPrefs::HasKey("quality"));
    EXPECT_EQ(PlayerPrefs::GetInt("quality"), 2);
    EXPECT_EQ(PlayerPrefs::GetFloat("musicVolume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("LastPlayerName"), "Green");
    // The key holds a string, so reading it as an int gives the default.
    EXPECT_EQ(PlayerPrefs::GetInt("LastPlayerName", 7), 7);
    PlayerPrefs::DeleteKey("quality");
    EXPECT_FALSE(PlayerPrefs::HasKey("quality"));
    EXPECT_FALSE(PlayerPrefs::Save()) << "nothing can be saved without a file";
}

TEST_F(PlayerPrefsTest, CallsGoToTheStoreSetAndSaveFlushesIt) {
    const auto file = folder / "preferences.db";
    auto store = PreferenceStore::Open(file);
    PlayerPrefs::SetInt("quality", 1); // before: the internal store

    PlayerPrefs::SetStore(store.get());
    EXPECT_EQ(PlayerPrefs::Store(), store.get());
    // Setting a store copies nothing over from the internal one.
    EXPECT_FALSE(PlayerPrefs::HasKey("quality"));
    PlayerPrefs::SetFloat("HighScoreDesert0Time", 61.5f);
    PlayerPrefs::SetString("HighScoreDesert0TimeName", "Red");
    EXPECT_EQ(store->WriteCount(), 2u);
    EXPECT_TRUE(PlayerPrefs::Save());

    // PlayerPrefs was given a raw pointer, so it has to let go before the store is destroyed.
    PlayerPrefs::SetStore(nullptr);
    store.reset();
    EXPECT_EQ(PlayerPrefs::GetInt("quality"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("HighScoreDesert0Time"));

    auto reopened = PreferenceStore::Open(file);
    EXPECT_EQ(reopened->GetFloat("HighScoreDesert0Time"), 61.5f);
    EXPECT_EQ(reopened->GetString("HighScoreDesert0TimeName"), "Red");
}

} // namespace
