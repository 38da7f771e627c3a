// PreferenceStore: the player's settings and records as a key-value store of integer, float and text
// values. Every value lives in memory (the whole file is read at open); Flush writes the changes made
// since the last flush to an SQLite file in one transaction. Opening never fails: a damaged file is
// moved aside and a fresh store starts in its place, and a folder that cannot be written leaves the
// store working in memory for the session. Problems are reported through platform::Log.
//
// The file holds one table, prefs(key, kind, ivalue, fvalue, svalue), with its layout version in
// PRAGMA user_version. It uses SQLite's write-ahead journal with synchronous=FULL, so a flush that has
// returned true survives a crash or a power loss right after it.
//
// One copy of the game writes a data folder at a time: a store that reaches its file holds an exclusive
// lock on "<file>.lock" (released by the system however the game ends). A second copy started on the
// same folder reads the saved values, says so once, and keeps its own changes in memory, so neither
// copy's saves can overwrite the other's.
//
// Values are read and set from the frame loop only. The file is written by the store's own writer
// thread: FlushInBackground hands the changes over as one batch and returns at once, so a frame
// never waits for the disk (a commit with synchronous=FULL waits for the flash), nor pays for waking
// the thread: the idle writer looks for queued batches every few tens of milliseconds, and is woken
// at once only by those who wait (Flush, WaitForWrites, closing the store). Batches are written
// one transaction each, in the order they were queued; a batch that fails stays first in line and
// is tried again at the next flush. Flush queues and waits. Closing the store waits for every
// queued batch, so nothing queued is lost at quit; a signal that quits the game takes the same
// orderly path, and a kill leaves the last completed transaction on disk. The browser build has no
// threads: there FlushInBackground writes the batches itself (into memory: the saves folder is a
// copy of IndexedDB, which the page updates after each flush and when it is hidden).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class PreferenceStore {
public:
    // The game's own file holds a few hundred keys in some kilobytes. A file or journal larger than
    // this, or a file that is not a regular file (a FIFO would block the start), is not one it wrote:
    // it is moved aside like a damaged file, kept for inspection, and a fresh store starts. A journal
    // that is a FIFO or device leaves the file alone; the store then works in memory.
    static constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;

    // Opens the store kept in `file`, creating its folder and the file as needed. Never throws and
    // always returns a store; IsPersistent() tells whether its flushes reach the file.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);
    // A store without a file (File() is empty): it answers like any other, Flush returns false.
    static std::unique_ptr<PreferenceStore> OpenInMemory();

    // Closes the file. Changes that were not flushed are dropped: the game flushes at fixed moments.
    // Changes a flush already failed to write get one last, longer try; if that fails too, the loss
    // is logged (the failed flush had promised a later save).
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool HasKey(std::string_view key) const;
    // A missing key, or a key that holds another kind of value, gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string defaultValue = "") const;

    // A set replaces both the value and its kind. Floats come back from the file exactly, except that
    // SQLite keeps -0 as 0 and a NaN as no number (it reads back as 0).
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every change since the last successful flush in one transaction. True when the changes
    // are on disk (or there were none; then the file is not touched). On failure the changes are kept
    // for the next flush and the failure is logged once until a flush succeeds again. A store that is
    // not persistent returns false without logging (the reason was logged when it was opened).
    bool Flush();
    // Queues the changes since the last flush as one batch for the writer thread and returns at
    // once, without waking it (it finds the batch at its next look). True when the store is persistent (the
    // write itself may still fail: it is then logged and retried at the next flush, as with Flush).
    bool FlushInBackground();
    // Wakes the writer and waits until it has nothing left to do; true when every queued batch is
    // on disk.
    bool WaitForWrites();

    bool IsPersistent() const;
    const std::filesystem::path& File() const { return file; }
    // Number of Set/Delete calls made on this store so far, whether or not they changed a value.
    std::size_t WriteCount() const { return writeCount; }

    // Test seam: called on the writer thread after each row is written and before the commit, with the number
    // of rows written so far in this transaction. Empty by default.
    using FlushProbe = std::function<void(std::size_t rowsWritten)>;
    static void SetFlushProbe(FlushProbe probe);

private:
    // The open SQLite connection and its prepared statements; defined in the source file.
    struct Database;

    // Hashing that accepts string_view, so that lookups do not build a std::string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    // Alternative order matches the kind stored in the file: 0 integer, 1 float, 2 text.
    using Value = std::variant<int, float, std::string>;
    using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    PreferenceStore(std::filesystem::path file, std::unique_ptr<Database> database, ValueMap values);

    const Value* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);
    void MarkDirty(std::string_view key);
    void ReportFlushFailure(const std::string& reason);

    // One flush: the rows changed since the one before, with their values at the time (none for a
    // deleted key), and whether the table is emptied first. Only the first rowCount rows belong to
    // the batch: a written batch goes back to a spare list and its rows keep their strings'
    // buffers, so the next save of the same keys fills them in without allocating.
    struct Batch {
        bool clearAll = false;
        std::size_t rowCount = 0;
        std::vector<std::pair<std::string, std::optional<Value>>> rows;
    };
    // Moves the pending changes into a new batch at the end of the queue (none when nothing changed).
    void QueuePending();
    void WriterLoop();
    // Hands the queue to the writer thread; without one (the browser build, which has no threads)
    // writes the queued batches on this thread.
    void WakeWriter();
    // Writes one batch in one transaction on the writer thread; false (logged once) on failure.
    bool WriteBatch(const Batch& batch);

    std::filesystem::path file;
    std::unique_ptr<Database> database; // null when the store is in memory only
    ValueMap values;
    KeySet dirty; // keys set or deleted since the last flush
    // Nodes of keys taken out of `dirty` at a flush, kept with their buffers to mark the next
    // changes with (a race's save marks the same twenty keys every time).
    std::vector<KeySet::node_type> spareDirtyNodes;
    bool clearPending = false; // DeleteAll since the last flush: the table is emptied first
    bool flushFailureLogged = false;
    std::size_t writeCount = 0;
    int folderLock = -1; // descriptor holding the lock file's exclusive lock; -1 without a file

    // The writer thread and what it shares with the frame loop (under writerMutex).
    std::thread writer;
    std::mutex writerMutex;
    std::condition_variable writerWake; // someone waits for the writes, or the store closes
    std::condition_variable writerIdle; // the writer finished a batch
    std::list<Batch> queue;             // the front one is being written (or failed last)
    std::list<Batch> spareBatches;      // written batches, moved (spliced) back for reuse
    bool writing = false;
    bool stalled = false;  // the front batch failed: wait for the next flush before trying again
    bool stopping = false; // the store closes: write what is queued, then end
};

} // namespace platform
