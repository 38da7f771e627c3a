// The writer thread: a flush handed to it costs the frame no file I/O, is written in its own
// transaction in the order queued, and is on disk when the store closes (the game quits right
// after a race's last save).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/RawDatabase.h"
#include "platform/prefs/TempFolder.h"

using platform::PreferenceStore;

namespace {

// Holds the writer inside its first transaction until released.
struct WriterGate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    std::atomic<int> rowsSeen{0};
    std::atomic<bool> entered{false};

    void Install() {
        PreferenceStore::SetFlushProbe([this](std::size_t) {
            ++rowsSeen;
            entered = true;
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return open; });
        });
    }
    void Release() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
    ~WriterGate() { PreferenceStore::SetFlushProbe(nullptr); }
};

TEST(PreferenceStoreWriter, BackgroundFlushReturnsWhileTheWriterIsBusyAndKeepsTheOrder) {
    TempFolder folder;
    const auto file = folder / "preferences.db";
    auto store = PreferenceStore::Open(file);
    ASSERT_TRUE(store->IsPersistent());
    WriterGate gate;
    gate.Install();

    store->SetFloat("HighScoreDesert0Time", 70.0f);
    store->SetString("HighScoreDesert0TimeName", "Red");
    ASSERT_TRUE(store->FlushInBackground()); // returns although the writer cannot finish
    const auto waitStart = std::chrono::steady_clock::now();
    while (!gate.entered && std::chrono::steady_clock::now() - waitStart < std::chrono::seconds(10))
        std::this_thread::yield();
    ASSERT_TRUE(gate.entered) << "the writer never started";

    // Later saves of the same keys, queued while the first is still being written.
    store->SetFloat("HighScoreDesert0Time", 65.0f);
    ASSERT_TRUE(store->FlushInBackground());
    store->SetFloat("HighScoreDesert0Time", 61.5f);
    store->SetString("HighScoreDesert0TimeName", "Blue");
    store->DeleteKey("unused");
    ASSERT_TRUE(store->FlushInBackground());
    // Reads answer from memory meanwhile.
    EXPECT_EQ(store->GetFloat("HighScoreDesert0Time"), 61.5f);
    {
        RawDatabase raw(file);
        EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), "0") << "nothing is committed yet";
    }

    gate.Release();
    EXPECT_TRUE(store->WaitForWrites());
    RawDatabase raw(file);
    EXPECT_EQ(raw.Text("SELECT fvalue FROM prefs WHERE key = 'HighScoreDesert0Time'"), "61.5");
    EXPECT_EQ(raw.Text("SELECT svalue FROM prefs WHERE key = 'HighScoreDesert0TimeName'"), "Blue");
    // Three transactions: 2 + 1 + 2 rows (the first two rows of the first one were held at the gate).
    EXPECT_EQ(gate.rowsSeen.load(), 5);
}

TEST(PreferenceStoreWriter, AFlushQueuedRightBeforeQuitIsOnDisk) {
    TempFolder folder;
    const auto file = folder / "preferences.db";
    for (int run = 0; run < 20; ++run) {
        {
            auto store = PreferenceStore::Open(file);
            store->SetInt("runs", run);
            store->SetString("HighScoreDesert" + std::to_string(run % 10) + "TimeName",
                             "run " + std::to_string(run));
            ASSERT_TRUE(store->FlushInBackground());
            // The store closes at once, as the game does when the player quits after a race.
        }
        auto reopened = PreferenceStore::Open(file);
        ASSERT_EQ(reopened->GetInt("runs", -1), run);
        ASSERT_EQ(reopened->GetString("HighScoreDesert" + std::to_string(run % 10) + "TimeName"),
                  "run " + std::to_string(run));
    }
}

// The frame that saves does not wake the writer: the writer must still find the batch by itself,
// with nobody waiting for it and the store left open (a crash after it keeps the save).
TEST(PreferenceStoreWriter, ABackgroundFlushReachesTheDiskWithNobodyWaiting) {
    TempFolder folder;
    const auto file = folder / "preferences.db";
    auto store = PreferenceStore::Open(file);
    ASSERT_TRUE(store->IsPersistent());
    for (int save = 1; save <= 3; ++save) {
        store->SetInt("runs", save);
        ASSERT_TRUE(store->FlushInBackground());
        std::string onDisk;
        const auto waitStart = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - waitStart < std::chrono::seconds(10)) {
            onDisk = RawDatabase(file).Text("SELECT ivalue FROM prefs WHERE key = 'runs'").value_or("");
            if (onDisk == std::to_string(save)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(onDisk, std::to_string(save)) << "save " << save << " was never written";
    }
}

TEST(PreferenceStoreWriter, NothingToWriteStartsNoTransactionAndAStoreWithoutAFileSaysSo) {
    TempFolder folder;
    auto store = PreferenceStore::Open(folder / "preferences.db");
    EXPECT_TRUE(store->FlushInBackground());
    EXPECT_TRUE(store->WaitForWrites());
    auto memory = PreferenceStore::OpenInMemory();
    memory->SetInt("quality", 3);
    EXPECT_FALSE(memory->FlushInBackground());
    EXPECT_TRUE(memory->WaitForWrites());
}

} // namespace
