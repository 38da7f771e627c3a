// The surroundings of a healthy preference file going wrong (a full disk, a journal that cannot be
// opened) and files that only look healthy. The player's records must never be moved out of the game
// for a fault of the machine, and a damaged file must never be written to as if it were new.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/RawDatabase.h"
#include "platform/prefs/TempFolder.h"

using platform::Log;
using platform::PreferenceStore;

namespace {

std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos)
            found.push_back(entry.path());
    return found;
}

// Makes every write past `bytes` fail, the way a full disk does, while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved{};
    void (*oldHandler)(int) = nullptr;
};

struct EnvironmentCase {
    const char* name;
    // Spoils the surroundings of a healthy file; the returned object undoes it when destroyed.
    std::function<std::shared_ptr<void>(const std::filesystem::path& file)> spoil;
};

void PrintTo(const EnvironmentCase& c, std::ostream* os) {
    *os << c.name;
}

class HealthyFileTest : public ::testing::TestWithParam<EnvironmentCase> {
protected:
    TempFolder folder;
    std::filesystem::path file = folder / "preferences.db";
};

TEST_P(HealthyFileTest, IsLeftInPlaceWhenItsSurroundingsFail) {
    {
        auto store = PreferenceStore::Open(file);
        store->SetInt("HighScoreDesert0Time", 4242);
        ASSERT_TRUE(store->Flush());
    }
    const std::string original = TempFolder::ReadFile(file);
    {
        const auto undo = GetParam().spoil(file);
        Log::StartCapture();
        auto store = PreferenceStore::Open(file);
        const std::string log = Log::StopCapture();
        EXPECT_FALSE(store->IsPersistent()) << log;
        EXPECT_NE(log.find("\"" + file.string() + "\""), std::string::npos) << log;
        EXPECT_TRUE(MovedAside(folder.Path()).empty()) << log;
    }
    EXPECT_TRUE(TempFolder::ReadFile(file) == original);
    auto store = PreferenceStore::Open(file);
    EXPECT_EQ(store->GetInt("HighScoreDesert0Time"), 4242);
}

INSTANTIATE_TEST_SUITE_P(Faults, HealthyFileTest,
                         ::testing::Values(
                             // SQLite cannot size its shared-memory index: an I/O error, as on a full disk.
                             EnvironmentCase{"DiskFull",
                                             [](const std::filesystem::path&) -> std::shared_ptr<void> {
                                                 return std::make_shared<FileSizeLimit>(1);
                                             }},
                             // The journal cannot be opened (SQLITE_CANTOPEN), whoever runs the test.
                             EnvironmentCase{"JournalCannotBeOpened",
                                             [](const std::filesystem::path& file) -> std::shared_ptr<void> {
                                                 const std::filesystem::path wal = file.string() + "-wal";
                                                 std::filesystem::remove(wal);
                                                 std::filesystem::create_directory(wal);
                                                 return std::shared_ptr<void>(
                                                     nullptr, [wal](void*) { std::filesystem::remove(wal); });
                                             }},
                             // A FIFO in the journal's place: neither damage nor a reason to wait for ever.
                             EnvironmentCase{"JournalIsAFifo",
                                             [](const std::filesystem::path& file) -> std::shared_ptr<void> {
                                                 const std::filesystem::path wal = file.string() + "-wal";
                                                 std::filesystem::remove(wal);
                                                 mkfifo(wal.c_str(), 0600);
                                                 return std::shared_ptr<void>(
                                                     nullptr, [wal](void*) { std::filesystem::remove(wal); });
                                             }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file whose header is intact and whose schema page reads as empty, but whose other pages hold a
// store's old rows: it passes for a new file unless its integrity is checked.
TEST(LooksEmptyFile, IsMovedAsideInsteadOfBeingAdopted) {
    TempFolder folder;
    const auto file = folder / "preferences.db";
    {
        auto store = PreferenceStore::Open(file);
        for (int i = 0; i < 20; ++i) store->SetInt("HighScoreDesert" + std::to_string(i), i);
        ASSERT_TRUE(store->Flush());
    }
    std::string bytes = TempFolder::ReadFile(file);
    const std::size_t pageSize = (static_cast<std::size_t>(static_cast<unsigned char>(bytes[16])) << 8) |
                                 static_cast<unsigned char>(bytes[17]);
    ASSERT_GT(bytes.size(), pageSize) << "the fixture needs a second page";
    std::fill(bytes.begin() + 60, bytes.begin() + 64, '\0'); // user_version 0
    // Page 1 becomes an empty table leaf: no tables at all.
    const char emptyLeaf[8] = {
        0x0D, 0, 0, 0, 0, static_cast<char>(pageSize >> 8), static_cast<char>(pageSize & 0xff), 0};
    std::copy(emptyLeaf, emptyLeaf + 8, bytes.begin() + 100);
    std::fill(bytes.begin() + 108, bytes.begin() + static_cast<std::ptrdiff_t>(pageSize), '\0');
    TempFolder::WriteFile(file, bytes);

    Log::StartCapture();
    auto store = PreferenceStore::Open(file);
    const std::string log = Log::StopCapture();
    EXPECT_NE(log.find("integrity"), std::string::npos) << log;
    // The journal files SQLite made beside it while looking go along with it.
    auto moved = MovedAside(folder.Path());
    std::erase_if(moved,
                  [](const auto& p) { return p.string().ends_with("-wal") || p.string().ends_with("-shm"); });
    ASSERT_EQ(moved.size(), 1u) << log;
    EXPECT_TRUE(TempFolder::ReadFile(moved[0]) == bytes) << "the damaged file must be kept as it was";

    // What the fresh store saves is there at the next start.
    store->SetInt("HighScoreDesert0", 77);
    ASSERT_TRUE(store->Flush());
    store.reset();
    Log::StartCapture();
    store = PreferenceStore::Open(file);
    EXPECT_EQ(Log::StopCapture(), "");
    EXPECT_EQ(store->GetInt("HighScoreDesert0"), 77);
}

} // namespace

namespace {

// Two copies of the game on one data folder: the second must neither write over the first's records
// nor be silent about keeping its own in memory.
TEST(TwoCopies, TheSecondReadsTheRecordsAndSaysItKeepsItsChangesInMemory) {
    TempFolder folder;
    const auto file = folder / "preferences.db";
    auto first = PreferenceStore::Open(file);
    first->SetInt("HighScoreDesert0Time", 100);
    ASSERT_TRUE(first->Flush());

    Log::StartCapture();
    auto second = PreferenceStore::Open(file);
    const std::string log = Log::StopCapture();
    EXPECT_FALSE(second->IsPersistent());
    EXPECT_EQ(second->GetInt("HighScoreDesert0Time"), 100) << log;
    EXPECT_NE(log.find("Another copy"), std::string::npos) << log;
    EXPECT_NE(log.find("\"" + file.string() + "\""), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;

    // Each finishes a race; only the first one's record reaches the file, and it is all there.
    second->SetInt("HighScoreDesert0Time", 90);
    second->SetInt("HighScoreDesert1Time", 95);
    EXPECT_FALSE(second->Flush());
    first->SetInt("HighScoreDesert1Time", 120);
    ASSERT_TRUE(first->Flush());
    second.reset();
    first.reset();

    auto next = PreferenceStore::Open(file);
    EXPECT_TRUE(next->IsPersistent());
    EXPECT_EQ(next->GetInt("HighScoreDesert0Time"), 100);
    EXPECT_EQ(next->GetInt("HighScoreDesert1Time"), 120);
}

// A write lock held by another program when the game quits: the refused save gets a last try, and
// when even that fails the log says the changes are lost instead of promising a later save.
TEST(LockAtExit, ARefusedSaveIsRetriedOnCloseOrReportedLost) {
    for (const bool released : {true, false}) {
        SCOPED_TRACE(released ? "lock released while closing" : "lock kept");
        TempFolder folder;
        const auto file = folder / "preferences.db";
        auto store = PreferenceStore::Open(file);
        store->SetInt("a", 1);
        ASSERT_TRUE(store->Flush());

        RawDatabase raw(file);
        ASSERT_TRUE(raw.Exec("BEGIN IMMEDIATE"));
        store->SetInt("a", 2);
        Log::StartCapture();
        EXPECT_FALSE(store->Flush());
        std::thread holder([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(released ? 200 : 3500));
            raw.Exec("COMMIT");
        });
        store.reset();
        const std::string log = Log::StopCapture();
        holder.join();
        EXPECT_EQ(RawDatabase(file).Text("SELECT ivalue FROM prefs WHERE key = 'a'"), released ? "2" : "1");
        EXPECT_EQ(log.find("are lost") != std::string::npos, !released) << log;
    }
}

} // namespace
