/*
 * Stages a broken, foreign or unreachable preference file on disk, opens it through
 * PreferenceStore::Open and checks which of two ways out the store took. A damaged file is renamed
 * out of the way, contents kept, and a fresh persistent store starts in its place. Where the file
 * or its folder cannot be written, nothing is moved and the store works in memory. Parameterized
 * cases supply a function that builds the fault, and one shared body then does the opening and
 * checking. Log capture is started just before the call under test and stopped just after it, so
 * line counts and empty logs speak for that call alone.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/RawDatabase.h"
#include "platform/prefs/TempFolder.h"
#include "platform/prefs/Unprivileged.h"

using platform::Log;
using platform::PreferenceStore;

namespace {

// The standard fixes the output of mt19937 for a seed, so the same size and seed give the same
// bytes again. Tests use this to rebuild the expected contents instead of keeping a copy.
std::string Garbage(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// A real preference file big enough to span several pages, closed so that its journal is folded in.
void WriteRealStore(const std::filesystem::path& file) {
    auto store = PreferenceStore::Open(file);
    // 300 values of 200 characters make 60,000 bytes before any overhead, so an edit at the middle
    // of the file lands far from its header. Row 0 has the key HighScoreDesert0Time, which
    // DamagedFileTest later expects to be absent.
    for (int i = 0; i < 300; ++i)
        store->SetString("HighScoreDesert" + std::to_string(i) + "Time", std::string(200, 'n'));
    // ASSERT_TRUE returns from the enclosing function without a value, so this helper must stay
    // void. A failure ends only the helper; its caller carries on.
    ASSERT_TRUE(store->Flush());
}

// Entries of the folder whose name starts with `prefix`.
std::vector<std::filesystem::path> Matching(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // With start position 0, rfind can match only at the very beginning, which makes it a
        // prefix test.
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    }
    // Directory order is unspecified. After sorting, a moved database comes before its own "-shm"
    // and "-wal" files, because a string sorts before its extensions; callers rely on this when
    // they take the first entry as the database.
    std::sort(found.begin(), found.end());
    return found;
}

struct DamageCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // Puts the damaged file in place.
    std::function<void(const std::filesystem::path& file)> stage;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name where it would
// otherwise dump the struct's bytes.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedFileTest : public ::testing::TestWithParam<DamageCase> {
protected:
    // Must be declared before the path below, whose initializer uses it.
    TempFolder folder;
    std::filesystem::path file = folder / "preferences.db";
};

TEST_P(DamagedFileTest, IsMovedAsideAndAFreshStoreStarts) {
    GetParam().stage(file);
    // A folder or a FIFO in the file's place is moved aside as it is (reading a FIFO would block).
    const auto type = std::filesystem::symlink_status(file).type();
    const bool special = type != std::filesystem::file_type::regular;
    // Read before Open, since afterwards this path holds the fresh store.
    const std::string original = special ? "" : TempFolder::ReadFile(file);

    Log::StartCapture();
    auto store = PreferenceStore::Open(file);
    const std::string log = Log::StopCapture();

    ASSERT_TRUE(store->IsPersistent()) << log;
    // In the cases built from a real store this key was in the old file, so its absence shows that
    // no old rows were carried over.
    EXPECT_FALSE(store->HasKey("HighScoreDesert0Time"));
    // The file, and the journal files SQLite may have made beside it while looking at it.
    const auto moved = Matching(folder.Path(), "preferences.db.damaged-");
    // Fatal, because the checks below index the first entry.
    ASSERT_FALSE(moved.empty()) << log;
    // The whole name must match: eight digits, a dash, six digits and nothing more. That also
    // proves the first entry is the database and not one of its journal files.
    EXPECT_TRUE(
        std::regex_match(moved[0].filename().string(), std::regex(R"(preferences\.db\.damaged-\d{8}-\d{6})")))
        << moved[0];
    for (std::size_t i = 1; i < moved.size(); ++i) {
        EXPECT_TRUE(moved[i].string() == moved[0].string() + "-shm" ||
                    moved[i].string() == moved[0].string() + "-wal")
            << moved[i];
    }
    if (special) {
        EXPECT_EQ(std::filesystem::symlink_status(moved[0]).type(), type);
    } else {
        EXPECT_TRUE(TempFolder::ReadFile(moved[0]) == original) << "the damaged file must be kept as it was";
    }
    EXPECT_NE(log.find("\"" + file.string() + "\""), std::string::npos) << log;
    EXPECT_NE(log.find("moved to \"" + moved[0].string() + "\""), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;

    // The fresh store is a working one.
    store->SetInt("quality", 3);
    ASSERT_TRUE(store->Flush());
    // The first store has to be closed before the file is opened again: a second store on a file
    // still in use is not persistent and logs a message, which would fail the checks below.
    store.reset();
    Log::StartCapture();
    store = PreferenceStore::Open(file);
    EXPECT_EQ(Log::StopCapture(), "");
    EXPECT_EQ(store->GetInt("quality"), 3);
    // The same list as before: a clean start moves nothing further aside.
    EXPECT_EQ(Matching(folder.Path(), "preferences.db.damaged-"), moved);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamageCase{"GarbageBytes", [](const auto& file) { TempFolder::WriteFile(file, Garbage(5000, 1)); }},
        DamageCase{"TextFile",
                   [](const auto& file) { TempFolder::WriteFile(file, "quality=6\nmusicVolume=1\n"); }},
        DamageCase{"TruncatedDatabase",
                   [](const auto& file) {
                       WriteRealStore(file);
                       // The extra 100 bytes make the cut fall inside a page. A file of 20 pages
                       // of 4096 bytes, for example, shrinks from 81920 to 41060 bytes, which is
                       // 10 pages and 100 bytes.
                       std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2 + 100);
                   }},
        DamageCase{"ScribbledDatabase",
                   [](const auto& file) {
                       WriteRealStore(file);
                       std::string bytes = TempFolder::ReadFile(file);
                       const std::string junk = Garbage(3000, 2);
                       // Replaces as many bytes as it inserts, so the file keeps its size and its
                       // header, and only the pages from the middle on are spoiled.
                       bytes.replace(bytes.size() / 2, junk.size(), junk);
                       TempFolder::WriteFile(file, bytes);
                   }},
        DamageCase{
            "OtherProgramsDatabase",
            [](const auto& file) { ASSERT_TRUE(RawDatabase(file).Exec("CREATE TABLE notes(text TEXT)")); }},
        DamageCase{"NewerLayout",
                   [](const auto& file) {
                       WriteRealStore(file);
                       // The rows and the table stay valid; the layout number alone must be enough
                       // to turn the file away.
                       ASSERT_TRUE(RawDatabase(file).Exec("PRAGMA user_version = 2"));
                   }},
        DamageCase{"MissingColumns",
                   [](const auto& file) {
                       // The reverse of the case above: the layout number is the one in use, but
                       // the table lacks the value columns, so a check of the number alone would
                       // accept it.
                       ASSERT_TRUE(
                           RawDatabase(file).Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER);"
                                                  "PRAGMA user_version = 1"));
                   }},
        DamageCase{"FolderInItsPlace", [](const auto& file) { std::filesystem::create_directory(file); }},
        DamageCase{"FifoInItsPlace", [](const auto& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
        // Larger than any store the game writes (sparse: nothing is written but the real store).
        DamageCase{"OversizedFile",
                   [](const auto& file) {
                       WriteRealStore(file);
                       std::filesystem::resize_file(file, PreferenceStore::kMaxFileBytes + 4096);
                   }},
        DamageCase{"OversizedJournal",
                   [](const auto& file) {
                       WriteRealStore(file);
                       const auto journal = file.string() + "-wal";
                       // resize_file needs an existing file, and a cleanly closed store may have
                       // left no journal. The database itself is sound here, so only the journal's
                       // size, one byte over the limit, can condemn the pair.
                       TempFolder::WriteFile(journal, "");
                       std::filesystem::resize_file(journal, PreferenceStore::kMaxFileBytes + 1);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// The journal files SQLite keeps next to the file belong to it: a fresh file must not pick them up.
TEST(DamagedFileSiblings, MoveAlongWithTheFile) {
    TempFolder folder;
    const auto file = folder / "preferences.db";
    TempFolder::WriteFile(file, Garbage(4096, 3));
    TempFolder::WriteFile(folder / "preferences.db-wal", Garbage(8192, 4));
    TempFolder::WriteFile(folder / "preferences.db-shm", Garbage(32768, 5));

    Log::StartCapture();
    auto store = PreferenceStore::Open(file);
    Log::StopCapture();
    ASSERT_TRUE(store->IsPersistent());

    const auto moved = Matching(folder.Path(), "preferences.db.damaged-");
    // Sorted order is the database, "-shm", "-wal". Each was filled with its own size and seed, so
    // contents that were swapped or altered would show.
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_TRUE(TempFolder::ReadFile(moved[0]) == Garbage(4096, 3));
    EXPECT_EQ(moved[1].string(), moved[0].string() + "-shm");
    EXPECT_TRUE(TempFolder::ReadFile(moved[1]) == Garbage(32768, 5));
    EXPECT_EQ(moved[2].string(), moved[0].string() + "-wal");
    EXPECT_TRUE(TempFolder::ReadFile(moved[2]) == Garbage(8192, 4));
}

// The time in the name counts whole seconds, so quick rounds can ask for the same name. A rename
// onto an earlier file would destroy it; three files with three different contents prove that none
// was lost.
TEST(DamagedFileSiblings, ASecondDamageInTheSameSecondGetsItsOwnName) {
    TempFolder folder;
    const auto file = folder / "preferences.db";
    Log::StartCapture();
    for (unsigned round = 0; round < 3; ++round) {
        TempFolder::WriteFile(file, Garbage(2048, 10 + round));
        // The temporary store is closed at the end of this statement, so the next round can
        // overwrite the file and open it afresh.
        ASSERT_TRUE(PreferenceStore::Open(file)->IsPersistent());
    }
    Log::StopCapture();
    const auto moved = Matching(folder.Path(), "preferences.db.damaged-");
    ASSERT_EQ(moved.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& path : moved) contents.push_back(TempFolder::ReadFile(path));
    for (unsigned round = 0; round < 3; ++round) {
        // Searches instead of comparing by position, so the test does not depend on how names
        // within one second are told apart.
        EXPECT_NE(std::find(contents.begin(), contents.end(), Garbage(2048, 10 + round)), contents.end());
    }
}

// SQLite takes a file of zero bytes for an empty database, so this is a normal first start:
// nothing logged, nothing moved.
TEST(PreferenceFile, EmptyFileIsUsedAsANewStore) {
    TempFolder folder;
    const auto file = folder / "preferences.db";
    TempFolder::WriteFile(file, "");
    Log::StartCapture();
    auto store = PreferenceStore::Open(file);
    EXPECT_EQ(Log::StopCapture(), "");
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("quality", 1);
    EXPECT_TRUE(store->Flush());
    EXPECT_TRUE(Matching(folder.Path(), "preferences.db.damaged-").empty());
}

struct FolderCase {
    const char* name;
    // Makes a place for the file whose folder cannot be written; returns the file and that folder.
    std::function<std::pair<std::filesystem::path, std::filesystem::path>(const TempFolder&)> stage;
    bool byPermissions = false; // relies on permission bits: run as an unprivileged user
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class UnwritableFolderTest : public ::testing::TestWithParam<FolderCase> {
protected:
    TempFolder folder;
};

TEST_P(UnwritableFolderTest, KeepsTheStoreInMemoryWithOneMessage) {
    const auto [file, badFolder] = GetParam().stage(folder);
    // The names from the structured binding are copied into captures of their own, since C++17
    // does not let a lambda capture such names directly.
    auto body = [&, file = file, badFolder = badFolder] {
        Log::StartCapture();
        auto store = PreferenceStore::Open(file);
        std::string log = Log::StopCapture();

        EXPECT_FALSE(store->IsPersistent());
        EXPECT_EQ(store->File(), file);
        // The message must name the folder, not the preference file.
        EXPECT_NE(log.find("\"" + badFolder.string() + "\""), std::string::npos) << log;
        EXPECT_NE(log.find("in memory"), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;

        Log::StartCapture();
        store->SetInt("quality", 2);
        store->SetString("LastPlayerName", "Blue");
        // Saving may be tried every frame, so a store in memory has to refuse each flush without
        // logging again, and keep its values.
        for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(store->Flush());
        EXPECT_EQ(Log::StopCapture(), "") << "no message per save";
        EXPECT_EQ(store->GetInt("quality"), 2);
        EXPECT_EQ(store->GetString("LastPlayerName"), "Blue");
    };
    if (!GetParam().byPermissions) {
        // A regular file used as a folder stops root as well, so these cases need no change of
        // user.
        body();
    } else if (!unprivileged::Run(body)) {
        GTEST_SKIP() << "root could not drop to an unprivileged user";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnwritableFolderTest,
    ::testing::Values(
        FolderCase{"ParentIsAFile",
                   [](const TempFolder& folder) {
                       TempFolder::WriteFile(folder / "blocker", "x");
                       return std::pair{folder / "blocker" / "preferences.db", folder / "blocker"};
                   }},
        FolderCase{"AncestorIsAFile",
                   [](const TempFolder& folder) {
                       TempFolder::WriteFile(folder / "blocker", "x");
                       // This folder does not exist and cannot be created. The message is expected
                       // to name it, not the file above it that blocks it.
                       const auto data = folder / "blocker" / "tether-rally";
                       return std::pair{data / "preferences.db", data};
                   }},
        FolderCase{"ReadOnlyFolder",
                   [](const TempFolder& folder) {
                       const auto data = folder / "readonly";
                       std::filesystem::create_directory(data);
                       std::filesystem::permissions(data, std::filesystem::perms(0555));
                       return std::pair{data / "preferences.db", data};
                   },
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// Permission bits do not stop root, so these run only for an ordinary user.
class ReadOnlyPlacesTest : public ::testing::Test {
protected:
    // Saves a value while the folder is still writable. The store closes when SetUp returns; left
    // open, it would make the next one non-persistent for being a second copy, and the tests would
    // pass for the wrong reason.
    void SetUp() override {
        auto store = PreferenceStore::Open(file);
        store->SetInt("quality", 4);
        ASSERT_TRUE(store->Flush());
    }
    TempFolder folder;
    std::filesystem::path file = folder / "data" / "preferences.db";
};

TEST_F(ReadOnlyPlacesTest, ReadOnlyFolderStillGivesTheSavedValues) {
    // Read and search without write: files inside can be opened, but none can be created, renamed
    // or removed.
    std::filesystem::permissions(folder / "data", std::filesystem::perms(0555));
    const bool ran = unprivileged::Run([&] {
        Log::StartCapture();
        auto store = PreferenceStore::Open(file);
        const std::string log = Log::StopCapture();
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_EQ(store->GetInt("quality"), 4) << log;
        EXPECT_TRUE(Matching(folder / "data", "preferences.db.damaged-").empty());
    });
    if (!ran) GTEST_SKIP() << "root could not drop to an unprivileged user";
}

// The lock file is left from an earlier run (by root, when the tests run as root): a user who may
// only read it still reads the saved values.
TEST_F(ReadOnlyPlacesTest, ReadOnlyFileIsReadAndLeftAlone) {
    std::filesystem::permissions(file, std::filesystem::perms(0444));
    std::filesystem::permissions(folder / "data" / "preferences.db.lock", std::filesystem::perms(0444));
    // Renaming needs write permission on the folder, not on the file. With the folder open to
    // everyone, the file could be moved aside, so finding no ".damaged-" entry shows that the
    // store chose to leave it.
    std::filesystem::permissions(folder / "data", std::filesystem::perms(0777)); // only the file is read-only
    const bool ran = unprivileged::Run([&] {
        Log::StartCapture();
        auto store = PreferenceStore::Open(file);
        const std::string log = Log::StopCapture();
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_EQ(store->GetInt("quality"), 4) << log;
        EXPECT_NE(log.find("\"" + file.string() + "\""), std::string::npos) << log;
        EXPECT_TRUE(Matching(folder / "data", "preferences.db.damaged-").empty());
    });
    if (!ran) GTEST_SKIP() << "root could not drop to an unprivileged user";
}

} // namespace
