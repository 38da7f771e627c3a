/*
 * Checks PreferenceStore against a real SQLite file: typed values, deletions, the write counter,
 * and flushes that fail or meet a lock. Tests of persistence change the store, flush, close it by
 * leaving a scope or resetting the pointer, then reopen the same path, so that the second store
 * can only answer from what was written. RawDatabase opens a separate connection to that file to
 * read committed rows, install a failing trigger or hold the write lock. The log capture and the
 * flush probe are static, so a test that turns one on also turns it off before it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/RawDatabase.h"
#include "platform/prefs/TempFolder.h"

using platform::Log;
using platform::PreferenceStore;

namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    // Opens this test's one path each time, so a call made after the first store is gone reads
    // back what that store wrote.
    std::unique_ptr<PreferenceStore> Reopen() { return PreferenceStore::Open(file); }

    TempFolder folder;
    // Built from folder, so it must stay declared after it: members are initialised in declaration
    // order.
    std::filesystem::path file = folder / "preferences.db";
};

TEST_F(PreferenceStoreTest, ValuesSurviveCloseAndReopenExactly) {
    // Keys and values that would break a statement built by pasting text, and values at the edges of
    // their kinds.
    const std::string nasty = "x'); DROP TABLE prefs; --";
    // The explicit length keeps the byte after the NUL; built from the literal alone, the string
    // would stop at "a".
    const std::string withNul("a\0b", 3);
    {
        auto store = Reopen();
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("quality", 6);
        store->SetInt("min", std::numeric_limits<int>::min());
        store->SetInt("max", std::numeric_limits<int>::max());
        store->SetFloat("musicVolume", 0.1f);
        store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store->SetString("LastPlayerName", "Rød 🚗");
        store->SetString("empty", "");
        store->SetString(nasty, nasty);
        store->SetString(withNul, withNul);
        // The flush has to come before the scope ends, because closing the store does not write
        // pending changes.
        EXPECT_TRUE(store->Flush());
    }
    auto store = Reopen();
    EXPECT_EQ(store->GetInt("quality"), 6);
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->GetFloat("musicVolume"), 0.1f);
    EXPECT_EQ(store->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->GetString("LastPlayerName"), "Rød 🚗");
    EXPECT_TRUE(store->HasKey("empty"));
    // The default differs from the stored value, so an empty string that was lost or treated as
    // missing would show up here.
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_EQ(store->GetString(nasty), nasty);
    EXPECT_EQ(store->GetString(withNul), withNul);
    // Finding "a" would mean that the key with the NUL byte had been cut short at that byte.
    EXPECT_FALSE(store->HasKey("a"));

    // WAL mode is recorded in the database file itself, which is why a separate connection can
    // report it.
    RawDatabase raw(file);
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
    // Nine distinct keys were set: three ints, two floats and four strings.
    EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), "9");
}

TEST_F(PreferenceStoreTest, ChangesThatWereNotFlushedAreNotWrittenOnClose) {
    {
        auto store = Reopen();
        store->SetInt("kept", 1);
        store->SetInt("changed", 1);
        ASSERT_TRUE(store->Flush());
        // An overwrite, a new key and a deletion follow, one for each way in which an unflushed
        // change could leak into the file on close.
        store->SetInt("changed", 2);
        store->SetInt("never", 3);
        store->DeleteKey("kept");
    }
    auto store = Reopen();
    EXPECT_EQ(store->GetInt("kept"), 1);
    EXPECT_EQ(store->GetInt("changed"), 1);
    EXPECT_FALSE(store->HasKey("never"));
}

// Each stored kind read through each getter: only the matching getter sees the value.
struct KindCase {
    const char* name;
    std::function<void(PreferenceStore&)> set;
    // At most one flag is set per case; it picks the getter that must return the stored value,
    // while the others must return the default they were given.
    bool isInt, isFloat, isString;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to print a failing
// parameter by name instead of as raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class PreferenceStoreKindTest : public PreferenceStoreTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PreferenceStoreKindTest, OtherKindsReadAsTheDefault) {
    const KindCase& c = GetParam();
    {
        auto store = Reopen();
        store->SetString("key", "placeholder"); // the set below must replace the kind, not add to it
        c.set(*store);
        ASSERT_TRUE(store->Flush());
    }
    // Before and after the round trip through the file.
    auto check = [&](const PreferenceStore& store) {
        EXPECT_TRUE(store.HasKey("key"));
        // The defaults are unlike the stored values, so a converted value cannot pass for a
        // default: with the int 5 stored, GetFloat must give -7.5 and not 5.
        EXPECT_EQ(store.GetInt("key", -7), c.isInt ? 5 : -7);
        EXPECT_EQ(store.GetFloat("key", -7.5f), c.isFloat ? 2.5f : -7.5f);
        EXPECT_EQ(store.GetString("key", "def"), c.isString ? "5" : "def");
    };
    auto store = Reopen();
    check(*store);
    // This set is not flushed, so the second check reads the value as the setter left it in
    // memory, while the first read it as loaded from the file.
    c.set(*store);
    check(*store);
}

// The last argument names each instance after its kind, so those names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PreferenceStoreKindTest,
    ::testing::Values(
        KindCase{"Int", [](PreferenceStore& s) { s.SetInt("key", 5); }, true, false, false},
        KindCase{"Float", [](PreferenceStore& s) { s.SetFloat("key", 2.5f); }, false, true, false},
        KindCase{"String", [](PreferenceStore& s) { s.SetString("key", "5"); }, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, DeletionsReachTheFile) {
    {
        auto store = Reopen();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetInt("c", 3);
        ASSERT_TRUE(store->Flush());
        store->DeleteKey("b");
        // Deleting an absent key must not make the flush below fail.
        store->DeleteKey("missing");
        // Set then deleted between two flushes: must not reach the file at all.
        store->SetInt("brief", 9);
        store->DeleteKey("brief");
        EXPECT_FALSE(store->HasKey("b"));
        ASSERT_TRUE(store->Flush());
    }
    {
        auto store = Reopen();
        EXPECT_EQ(store->GetInt("a"), 1);
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_FALSE(store->HasKey("brief"));
        EXPECT_EQ(store->GetInt("c"), 3);
        // Everything goes, and what is set afterwards stays.
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("a"));
        store->SetInt("d", 4);
        ASSERT_TRUE(store->Flush());
    }
    auto store = Reopen();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_EQ(store->GetInt("d"), 4);
    // Reading every row directly shows that the cleared rows have left the table and are not
    // merely hidden by the store.
    EXPECT_EQ(RawDatabase(file).Text("SELECT group_concat(key) FROM prefs"), "d");
}

TEST_F(PreferenceStoreTest, WriteCountCountsEverySetAndDelete) {
    auto store = Reopen();
    EXPECT_EQ(store->WriteCount(), 0u);
    store->GetInt("a");
    store->HasKey("a");
    EXPECT_EQ(store->WriteCount(), 0u);
    store->SetInt("a", 1);
    store->SetInt("a", 1); // unchanged, still a call
    store->SetFloat("b", 1.0f);
    store->SetString("c", "x");
    store->DeleteKey("nothing");
    store->DeleteAll();
    // Two SetInt calls, SetFloat, SetString, DeleteKey on an absent key and DeleteAll make 6; the
    // reads above and the flush below add nothing.
    EXPECT_EQ(store->WriteCount(), 6u);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(store->WriteCount(), 6u);
}

// A flush is one transaction: when one row fails, none of the others is on disk, the changes stay in
// memory and the next flush writes them all.
TEST_F(PreferenceStoreTest, FlushThatFailsHalfWayLosesNothing) {
    auto store = Reopen();
    for (int i = 0; i < 10; ++i) store->SetInt("k" + std::to_string(i), i);
    ASSERT_TRUE(store->Flush());

    // A real failure inside the transaction: the fourth row written makes SQLite abort the statement.
    RawDatabase raw(file);
    // The trigger counts inserts in a side table and aborts once the count reaches 4. The counter
    // sits in the same database, so rolling back the transaction undoes it together with the rows.
    ASSERT_TRUE(raw.Exec("CREATE TABLE fault(n INTEGER); INSERT INTO fault VALUES(0);"
                         "CREATE TRIGGER failing BEFORE INSERT ON prefs BEGIN"
                         " UPDATE fault SET n = n + 1;"
                         " SELECT RAISE(ABORT, 'disk says no') WHERE (SELECT n FROM fault) >= 4; END;"))
        << raw.Error();
    std::size_t rowsBeforeFailure = 0;
    // Keeps the last count the probe was given, to prove below that rows had gone in before the
    // failure. The lambda refers to a local variable, so the probe must be removed before the test
    // returns.
    PreferenceStore::SetFlushProbe([&](std::size_t rows) { rowsBeforeFailure = rows; });

    for (int i = 0; i < 10; ++i) store->SetInt("k" + std::to_string(i), 100 + i);
    store->SetString("new", "value");
    // k0 was set to 100 just above, so the deletion has to replace that pending value rather than
    // be overtaken by it.
    store->DeleteKey("k0");
    Log::StartCapture();
    EXPECT_FALSE(store->Flush());
    EXPECT_FALSE(store->Flush());
    const std::string log = Log::StopCapture();
    PreferenceStore::SetFlushProbe(nullptr);

    EXPECT_GE(rowsBeforeFailure, 3u) << "the failure must come after rows were written in the transaction";
    EXPECT_NE(log.find(file.string()), std::string::npos) << log;
    EXPECT_NE(log.find("disk says no"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "a failing flush is reported once:\n" << log;
    // On disk: exactly the first flush.
    EXPECT_EQ(raw.Text("SELECT group_concat(ivalue) FROM (SELECT ivalue FROM prefs ORDER BY key)"),
              "0,1,2,3,4,5,6,7,8,9");
    EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs WHERE key = 'new'"), "0");
    // In memory: the new values.
    EXPECT_EQ(store->GetInt("k5"), 105);
    EXPECT_FALSE(store->HasKey("k0"));

    // With the trigger gone, the pending changes must go through without being set again.
    ASSERT_TRUE(raw.Exec("DROP TRIGGER failing"));
    EXPECT_TRUE(store->Flush());
    // The reset must come first: assigning from Reopen() alone would open the second store before
    // the first one was destroyed.
    store.reset();
    store = Reopen();
    EXPECT_FALSE(store->HasKey("k0"));
    for (int i = 1; i < 10; ++i) EXPECT_EQ(store->GetInt("k" + std::to_string(i)), 100 + i);
    EXPECT_EQ(store->GetString("new"), "value");
}

// Another program holding the write lock makes a flush fail without harm; a flush with nothing to write
// does not even ask for the lock.
TEST_F(PreferenceStoreTest, LockedFileDelaysTheFlushButNotAnEmptyOne) {
    auto store = Reopen();
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Flush());
    store->SetInt("a", 1); // unchanged: nothing to write either

    RawDatabase raw(file);
    // BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first write, and holds
    // it until the COMMIT below.
    ASSERT_TRUE(raw.Exec("BEGIN IMMEDIATE"));
    EXPECT_TRUE(store->Flush());

    store->SetInt("a", 2);
    Log::StartCapture();
    EXPECT_FALSE(store->Flush());
    const std::string log = Log::StopCapture();
    // SQLite describes a busy database as "database is locked", so this shows that the lock was
    // the cause of the failure.
    EXPECT_NE(log.find("locked"), std::string::npos) << log;

    ASSERT_TRUE(raw.Exec("COMMIT"));
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(raw.Text("SELECT ivalue FROM prefs WHERE key = 'a'"), "2");
}

TEST(PreferenceStoreInMemory, AnswersButDoesNotPersist) {
    auto store = PreferenceStore::OpenInMemory();
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(store->File().empty());
    store->SetFloat("soundVolume", 0.5f);
    EXPECT_EQ(store->GetFloat("soundVolume"), 0.5f);
    Log::StartCapture();
    // Flush returns false here without logging anything, so false alone does not mean that an
    // error was reported.
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(Log::StopCapture(), "");
    EXPECT_EQ(store->GetFloat("soundVolume"), 0.5f);
}

} // namespace
