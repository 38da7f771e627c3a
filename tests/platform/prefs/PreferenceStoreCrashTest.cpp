// A game killed at any moment must come back with the last completed save, and with a file that opens
// normally (never moved aside as damaged). A forked child plays the game and is killed with SIGKILL,
// which runs no clean-up of any kind; the parent then opens the file as the next start would.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/TempFolder.h"

using platform::Log;
using platform::PreferenceStore;

namespace {

constexpr int kKeys = 25;

std::string Key(int i) {
    return "HighScoreDesert" + std::to_string(i) + "Time";
}

// Gives every key the value `generation`, plus one key that exists only in that generation.
void SetGeneration(PreferenceStore& store, int generation) {
    for (int i = 0; i < kKeys; ++i) store.SetFloat(Key(i), static_cast<float>(generation));
    store.SetString("LastPlayerName", "Player" + std::to_string(generation));
    store.SetInt("only" + std::to_string(generation), generation);
}

// Runs `child` in a forked process and waits for it; returns the wait status.
int RunChild(const std::function<void()>& child) {
    const pid_t pid = fork();
    if (pid == 0) {
        child();
        _exit(0); // not killed: the parent sees a normal exit and fails the test
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

bool KilledBySigkill(int status) {
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

class PreferenceStoreCrashTest : public ::testing::Test {
protected:
    // Opens the file as the next start of the game would; checks it opened without complaint.
    std::unique_ptr<PreferenceStore> Restart() {
        Log::StartCapture();
        auto store = PreferenceStore::Open(file);
        const std::string log = Log::StopCapture();
        EXPECT_EQ(log, "") << "the file must open as it is after a crash";
        EXPECT_TRUE(store->IsPersistent());
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
        }
        return store;
    }

    // Every key holds `generation`, and no other generation left a trace.
    static void ExpectGeneration(const PreferenceStore& store, int generation, int otherGeneration) {
        for (int i = 0; i < kKeys; ++i)
            EXPECT_EQ(store.GetFloat(Key(i), -1.0f), static_cast<float>(generation)) << i;
        EXPECT_EQ(store.GetString("LastPlayerName"), "Player" + std::to_string(generation));
        EXPECT_EQ(store.GetInt("only" + std::to_string(generation)), generation);
        EXPECT_FALSE(store.HasKey("only" + std::to_string(otherGeneration)));
    }

    TempFolder folder;
    std::filesystem::path file = folder / "data" / "preferences.db";
};

TEST_F(PreferenceStoreCrashTest, KilledInsideAFlushKeepsThePreviousFlush) {
    const int status = RunChild([this] {
        auto store = PreferenceStore::Open(file);
        SetGeneration(*store, 1);
        if (!store->Flush()) _exit(2);
        SetGeneration(*store, 2);
        // Half of the rows of the second flush are written when the power goes.
        PreferenceStore::SetFlushProbe([](std::size_t rows) {
            if (rows == kKeys / 2) raise(SIGKILL);
        });
        store->Flush();
    });
    ASSERT_TRUE(KilledBySigkill(status))
        << "the child was not killed inside the flush (status " << status << ")";

    auto store = Restart();
    ExpectGeneration(*store, 1, 2);
}

TEST_F(PreferenceStoreCrashTest, KilledRightAfterAFlushKeepsIt) {
    const int status = RunChild([this] {
        auto store = PreferenceStore::Open(file);
        SetGeneration(*store, 1);
        if (!store->Flush()) _exit(2);
        SetGeneration(*store, 2);
        if (!store->Flush()) _exit(2);
        SetGeneration(*store, 3); // changed, never flushed
        raise(SIGKILL);
    });
    ASSERT_TRUE(KilledBySigkill(status)) << "status " << status;

    auto store = Restart();
    ExpectGeneration(*store, 2, 3);
}

// Killed at a moment the test does not choose: the file holds one whole generation, and at least the
// last one the child had seen flushed.
TEST_F(PreferenceStoreCrashTest, KilledAtAnyMomentLeavesOneWholeFlush) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(report[0]);
        auto store = PreferenceStore::Open(file);
        for (int generation = 1; generation < 100000; ++generation) {
            for (int i = 0; i < kKeys; ++i) store->SetFloat(Key(i), static_cast<float>(generation));
            if (!store->Flush()) _exit(2);
            if (write(report[1], &generation, sizeof generation) != sizeof generation) _exit(3);
        }
        _exit(0);
    }
    close(report[1]);
    int lastFlushed = 0;
    int generation = 0;
    while (lastFlushed < 40 && read(report[0], &generation, sizeof generation) == sizeof generation) {
        lastFlushed = generation;
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Reports that were in the pipe when the child died.
    while (read(report[0], &generation, sizeof generation) == sizeof generation) lastFlushed = generation;
    close(report[0]);
    ASSERT_TRUE(KilledBySigkill(status)) << "status " << status;
    ASSERT_GE(lastFlushed, 40);

    auto store = Restart();
    const float found = store->GetFloat(Key(0), -1.0f);
    EXPECT_TRUE(found == static_cast<float>(lastFlushed) || found == static_cast<float>(lastFlushed + 1))
        << "found generation " << found << ", last reported flush " << lastFlushed;
    for (int i = 1; i < kKeys; ++i) EXPECT_EQ(store->GetFloat(Key(i), -1.0f), found) << "key " << i;
}

} // namespace
