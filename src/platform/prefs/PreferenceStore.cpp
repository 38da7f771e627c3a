#include "platform/prefs/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/app/Browser.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

// Bumped whenever the table layout changes; a file with a higher number came from a newer build.
constexpr int kSchemaVersion = 1;
// Another copy of the game writing at the same moment holds the lock only for a few milliseconds.
constexpr int kBusyTimeoutMs = 250;
// At exit nothing else waits, so a save that was refused earlier may wait longer for the lock.
constexpr int kLastSaveBusyTimeoutMs = 3000;
// How often the idle writer thread looks for a batch queued in the background: a save reaches the
// disk at most this much later than if the frame had woken the thread, and an idle game wakes the
// thread this often (some microseconds each time).
constexpr std::chrono::milliseconds kWriterLook{50};

enum Kind : int { kInt = 0, kFloat = 1, kText = 2 };

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct ConnectionDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionDeleter>;

PreferenceStore::FlushProbe& Probe() {
    static PreferenceStore::FlushProbe probe;
    return probe;
}

std::string Quoted(const std::filesystem::path& path) {
    // Appended piece by piece: g++ 12 warns wrongly (-Wrestrict) about a literal + string at -O2.
    std::string quoted(1, '"');
    quoted.append(path.string()).push_back('"');
    return quoted;
}

// Failures that say nothing about the file's contents: the file must not be moved aside for them. A
// full disk shows as SQLITE_FULL or, when the shared-memory index cannot grow, as an I/O error; a file
// or journal the user may not open shows as SQLITE_CANTOPEN or SQLITE_PERM.
bool IsEnvironmentFailure(int rc) {
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_PROTOCOL:
    case SQLITE_INTERRUPT: return true;
    default: return false;
    }
}

// Why a file could not be used as the store.
struct OpenFailure {
    enum class Problem {
        Damaged,  // the file's contents: it is moved aside
        Unusable, // the surroundings (locked, disk full, ...): the file is left alone
        ReadOnly, // readable but not writable: its values were read, the store stays in memory
    };
    Problem problem = Problem::Unusable;
    std::string reason;
};

OpenFailure::Problem ProblemOf(int rc) {
    return IsEnvironmentFailure(rc) ? OpenFailure::Problem::Unusable : OpenFailure::Problem::Damaged;
}

// Runs a statement once and makes it ready for the next run. Returns the step's result code.
int Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    // Bindings may point at strings owned by the caller: drop them so nothing refers to freed memory.
    sqlite3_clear_bindings(statement);
    return rc;
}

int Prepare(sqlite3* db, const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc;
}

// Runs a statement that returns a single value (a pragma); fills `text` or `number` from its first row.
int QuerySingle(sqlite3* db, const char* sql, std::string* text, std::int64_t* number) {
    Statement statement;
    int rc = Prepare(db, sql, statement);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) {
        if (text != nullptr) {
            const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
            *text = chars != nullptr ? chars : "";
        }
        if (number != nullptr) *number = sqlite3_column_int64(statement.get(), 0);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int ClampToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
    return text.data();
}

// The files SQLite keeps next to the database; they belong to it and move with it.
constexpr std::array<const char*, 3> kSiblingSuffixes = {"-wal", "-shm", "-journal"};

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    return std::filesystem::path(file.string() + suffix);
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Renames the file and its siblings to "<file>.damaged-<stamp>" (a counter is added should that name be
// taken). Returns the new name of the file, or nothing with `error` set. Nothing is ever deleted.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error) {
    const std::string stamp = TimeStamp();
    std::string tag;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string candidate = ".damaged-" + stamp;
        if (attempt > 0) candidate.append(1, '-').append(std::to_string(attempt));
        bool taken = Exists(WithSuffix(file, candidate));
        for (const char* suffix : kSiblingSuffixes)
            taken = taken || Exists(WithSuffix(file, candidate + suffix));
        if (!taken) {
            tag = candidate;
            break;
        }
    }
    if (tag.empty()) {
        error = "no free name to move it to";
        return std::nullopt;
    }
    std::error_code ec;
    const std::filesystem::path target = WithSuffix(file, tag);
    if (Exists(file)) {
        std::filesystem::rename(file, target, ec);
        if (ec) {
            error = ec.message();
            return std::nullopt;
        }
    }
    for (const char* suffix : kSiblingSuffixes) {
        const std::filesystem::path sibling = WithSuffix(file, suffix);
        if (!Exists(sibling)) continue;
        std::filesystem::rename(sibling, WithSuffix(target, suffix), ec);
        if (ec) {
            // A stale journal left next to a fresh file would be replayed into it: do not go on.
            error =
                "moved the file to " + Quoted(target) + " but not " + Quoted(sibling) + ": " + ec.message();
            return std::nullopt;
        }
    }
    return target;
}

// A "file:" URI for SQLite; every byte outside the unreserved set is percent-encoded.
std::string FileUri(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : std::filesystem::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri.push_back(static_cast<char>(c));
        } else {
            uri.push_back('%');
            uri.push_back(kHex[c >> 4]);
            uri.push_back(kHex[c & 15]);
        }
    }
    return uri;
}

// Recognises a file that is plainly not a database by its first bytes, before SQLite opens it: SQLite
// would look at the journal files beside it first and rebuild their index, changing files that are kept
// for inspection. An empty file is a new database. Returns the reason, or nothing when the file may be one.
std::optional<std::string> NotADatabase(const std::filesystem::path& file) {
    std::error_code ec;
    // SQLite cannot open a folder and says so as it does for a file it may not open; a folder in the
    // file's place is in the way, not the surroundings failing.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(file, ec))) return "it is a folder";
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    // SQLite would wait for a writer of a FIFO for ever.
    if (!std::filesystem::is_regular_file(file, ec)) return "it is not a regular file";
    const auto size = std::filesystem::file_size(file, ec);
    const bool sizeKnown = !ec;
    // A journal that is not a regular file is left to SQLite, which cannot open it (CANTOPEN: not
    // damage); only a journal of ours grown past the cap counts as damage.
    const std::filesystem::path journal = WithSuffix(file, "-wal");
    if (std::filesystem::is_regular_file(journal, ec)) {
        const auto journalSize = std::filesystem::file_size(journal, ec);
        if (!ec && journalSize > PreferenceStore::kMaxFileBytes)
            return "its journal is too large (" + std::to_string(journalSize) + " bytes, at most " +
                   std::to_string(PreferenceStore::kMaxFileBytes) + ")";
    }
    if (!sizeKnown || size == 0) return std::nullopt;
    if (size > PreferenceStore::kMaxFileBytes)
        return "it is too large (" + std::to_string(size) + " bytes, at most " +
               std::to_string(PreferenceStore::kMaxFileBytes) + ")";
    static constexpr char kMagic[] = "SQLite format 3"; // followed by a NUL byte, 16 in all
    std::array<char, sizeof kMagic> header{};
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) return std::nullopt; // SQLite reports why it cannot be read
    const std::size_t got = std::fread(header.data(), 1, header.size(), in);
    std::fclose(in);
    if (got == header.size() && std::memcmp(header.data(), kMagic, sizeof kMagic) == 0) return std::nullopt;
    return "it is not a database";
}

// Closes a lock descriptor unless it was handed to a store.
struct LockGuard {
    int fd = -1;
    ~LockGuard() {
        if (fd >= 0) close(fd);
    }
    int Release() { return std::exchange(fd, -1); }
};

std::string InMemoryNote() {
    return "changes to settings and high scores are kept in memory for this session only and will not be "
           "saved";
}

} // namespace

struct PreferenceStore::Database {
    // Declared first so that it is closed after the statements are finalised.
    Connection connection;
    Statement begin;
    Statement commit;
    Statement rollback;
    Statement upsert;
    Statement erase;
    Statement eraseAll;

    sqlite3* Db() const { return connection.get(); }

    enum class Access {
        ReadWrite,
        ReadOnly,
        // Read without locks or journal files, for a folder where SQLite cannot create its shared-memory
        // index; a journal left by a crash is not seen.
        Snapshot,
    };

    // Opens `file`, checks that it is a readable store of ours (creating the table in a new file) and
    // reads every value into `values`. Nothing is written to a file that fails the checks. A file that
    // can only be read (or is opened to be read only) fails with Problem::ReadOnly, its values read.
    static std::unique_ptr<Database> Open(const std::filesystem::path& file, Access access, ValueMap& values,
                                          OpenFailure& failure);

private:
    int Check(const std::filesystem::path& file, ValueMap& values, OpenFailure& failure);
    int Load(ValueMap& values);
    int PrepareStatements();
};

std::unique_ptr<PreferenceStore::Database> PreferenceStore::Database::Open(const std::filesystem::path& file,
                                                                           Access access, ValueMap& values,
                                                                           OpenFailure& failure) {
    auto database = std::make_unique<Database>();
    sqlite3* raw = nullptr;
    std::string name = file.string();
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    switch (access) {
    case Access::ReadWrite: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    case Access::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case Access::Snapshot:
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = FileUri(file) + "?immutable=1";
        break;
    }
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    database->connection.reset(raw);
    values.clear();
    if (rc != SQLITE_OK) {
        failure = {ProblemOf(rc), raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)};
        return nullptr;
    }
    if (database->Check(file, values, failure) != SQLITE_OK) {
        if (failure.problem != OpenFailure::Problem::ReadOnly) values.clear();
        return nullptr;
    }
    return database;
}

int PreferenceStore::Database::Check(const std::filesystem::path& file, ValueMap& values,
                                     OpenFailure& failure) {
    sqlite3* db = Db();
    // Closing the last connection would otherwise checkpoint a journal into a file that failed the
    // checks, changing the very file that is kept for inspection.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    auto fail = [&](int rc, std::string reason) {
        failure = {ProblemOf(rc), std::move(reason)};
        return rc == SQLITE_OK ? SQLITE_ERROR : rc;
    };

    std::int64_t version = 0;
    std::int64_t objects = 0;
    std::int64_t pages = 0;
    int rc = QuerySingle(db, "PRAGMA user_version", nullptr, &version);
    if (rc == SQLITE_OK) rc = QuerySingle(db, "SELECT count(*) FROM sqlite_schema", nullptr, &objects);
    if (rc == SQLITE_OK) rc = QuerySingle(db, "PRAGMA page_count", nullptr, &pages);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));

    const bool fresh = version == 0 && objects == 0;
    if (version == 0 && objects != 0) return fail(SQLITE_ERROR, "it holds tables of another program");
    if (version > kSchemaVersion) {
        return fail(SQLITE_ERROR,
                    "it was written by a newer version (schema " + std::to_string(version) + ")");
    }
    // A file that only looks empty (its schema page lost, old pages still there) is checked too: adopted,
    // it would take this session's records and be found damaged at the next start.
    if (!fresh || pages > 0) {
        std::string verdict;
        rc = QuerySingle(db, "PRAGMA integrity_check(1)", &verdict, nullptr);
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
        if (verdict != "ok") {
            std::replace(verdict.begin(), verdict.end(), '\n', ' ');
            return fail(SQLITE_CORRUPT, "integrity check failed: " + verdict);
        }
    }

    // Everything that can find fault with an existing file runs before anything is written to it.
    if (!fresh) {
        rc = Load(values);
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        failure = {OpenFailure::Problem::ReadOnly, "the file is read-only"};
        return SQLITE_READONLY;
    }
    if (!fresh) {
        rc = PrepareStatements();
        if (rc != SQLITE_OK)
            return fail(rc, "its table cannot be written: " + std::string(sqlite3_errmsg(db)));
    }

    // Write-ahead journaling keeps a flush to a few appended pages; synchronous=FULL syncs the journal at
    // every commit, so a flush that returned survives a power loss right after it.
    std::string mode;
    rc = QuerySingle(db, "PRAGMA journal_mode=WAL", &mode, nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
    if (mode != "wal") {
        Log::Warning("Preference file " + Quoted(file) +
                     ": write-ahead journaling is not available (journal mode " + mode +
                     "); saving will be slower");
    }
    rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));

    if (fresh) {
        // The kind check is a range and not an IN list: SQLite would build a temporary table for the
        // list at every row written, which made a flush several times slower.
        const std::string create = "BEGIN IMMEDIATE;"
                                   "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL,"
                                   " kind INTEGER NOT NULL CHECK(kind BETWEEN 0 AND 2),"
                                   " ivalue INTEGER, fvalue REAL, svalue TEXT) WITHOUT ROWID;"
                                   "PRAGMA user_version=" +
                                   std::to_string(kSchemaVersion) + ";COMMIT;";
        rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = PrepareStatements();
        if (rc != SQLITE_OK) {
            const std::string reason = sqlite3_errmsg(db);
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(rc, reason);
        }
    }

    // The file passed: closing may fold the journal into it again.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return SQLITE_OK;
}

int PreferenceStore::Database::PrepareStatements() {
    const std::array<std::pair<const char*, Statement*>, 6> statements = {{
        {"BEGIN IMMEDIATE", &begin},
        {"COMMIT", &commit},
        {"ROLLBACK", &rollback},
        {"INSERT INTO prefs(key, kind, ivalue, fvalue, svalue) VALUES(?1, ?2, ?3, ?4, ?5)"
         " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ivalue = excluded.ivalue,"
         " fvalue = excluded.fvalue, svalue = excluded.svalue",
         &upsert},
        {"DELETE FROM prefs WHERE key = ?1", &erase},
        {"DELETE FROM prefs", &eraseAll},
    }};
    for (const auto& [sql, statement] : statements) {
        const int rc = Prepare(Db(), sql, *statement);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

int PreferenceStore::Database::Load(ValueMap& values) {
    Statement select;
    // Preparing fails when the table or one of its columns is missing: a layout this build cannot read.
    int rc = Prepare(Db(), "SELECT key, kind, ivalue, fvalue, svalue FROM prefs", select);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        const auto* keyChars = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        if (keyChars == nullptr) continue;
        std::string key(keyChars, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        switch (sqlite3_column_int(row, 1)) {
        case kInt:
            values.insert_or_assign(std::move(key), Value(ClampToInt(sqlite3_column_int64(row, 2))));
            break;
        case kFloat:
            values.insert_or_assign(std::move(key), Value(static_cast<float>(sqlite3_column_double(row, 3))));
            break;
        case kText: {
            const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(row, 4));
            std::string text =
                chars != nullptr ? std::string(chars, static_cast<std::size_t>(sqlite3_column_bytes(row, 4)))
                                 : std::string();
            values.insert_or_assign(std::move(key), Value(std::move(text)));
            break;
        }
        default: break; // the table's check constraint keeps other kinds out
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

PreferenceStore::PreferenceStore(std::filesystem::path file, std::unique_ptr<Database> database,
                                 ValueMap values)
    : file(std::move(file)), database(std::move(database)), values(std::move(values)) {
    // Started with the store, so the first save of a race does not pay for starting a thread.
    // Without threads (the browser build) the flushing thread writes itself.
    if constexpr (Browser::kHasThreads)
        if (this->database != nullptr) writer = std::thread([this] { WriterLoop(); });
}

PreferenceStore::~PreferenceStore() {
    if (database != nullptr) {
        // Everything queued is written before the file closes. A batch that failed earlier (another
        // program held SQLite's write lock, say) gets one last, longer try.
        WaitForWrites();
        std::size_t pending = 0;
        bool hadFailed = false;
        {
            std::unique_lock lock(writerMutex);
            hadFailed = stalled;
            for (const Batch& b : queue) pending += b.rowCount;
        }
        if (hadFailed) {
            sqlite3_busy_timeout(database->Db(), kLastSaveBusyTimeoutMs); // the writer is idle
            {
                std::unique_lock lock(writerMutex);
                stalled = false;
            }
            WakeWriter();
            if (WaitForWrites()) {
                Log::Info("Preferences saved to " + Quoted(file) + " on the way out.");
            } else {
                Log::Error("The last " + std::to_string(pending) +
                           " changes to settings and high scores could not be saved to " + Quoted(file) +
                           " and are lost.");
            }
        }
        if (writer.joinable()) {
            {
                std::unique_lock lock(writerMutex);
                stopping = true;
                stalled = true; // nothing more is tried
            }
            writerWake.notify_all();
            writer.join();
        }
    }
    database.reset();
    if (folderLock >= 0) close(folderLock);
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore({}, nullptr, {}));
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file) {
    auto inMemory = [&file](const std::string& message, ValueMap values = {}) {
        Log::Error(message + "; " + InMemoryNote() + ".");
        return std::unique_ptr<PreferenceStore>(new PreferenceStore(file, nullptr, std::move(values)));
    };
    try {
        const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec)
            return inMemory("Cannot create the preferences folder " + Quoted(folder) + ": " + ec.message());
        if (!std::filesystem::is_directory(folder, ec)) {
            return inMemory("Cannot use the preferences folder " + Quoted(folder) + ": it is not a folder");
        }
        ValueMap values;
        OpenFailure failure;
        // SQLite creates its journal next to the file, so the folder itself must take new files.
        if (access(folder.c_str(), W_OK | X_OK) != 0) {
            const std::string reason = std::strerror(errno);
            // The saved values still apply this session if the file can be read.
            if (Exists(file) && !Database::Open(file, Database::Access::ReadOnly, values, failure) &&
                failure.problem != OpenFailure::Problem::ReadOnly) {
                Database::Open(file, Database::Access::Snapshot, values, failure);
            }
            return inMemory("Cannot write to the preferences folder " + Quoted(folder) + ": " + reason +
                                (values.empty() ? "" : "; the saved preferences were read"),
                            std::move(values));
        }

        // Locked before SQLite looks at the file, so a second copy never even checkpoints the first's
        // journal. Non-blocking, so a FIFO put in its place cannot hang the start.
        const std::filesystem::path lockFile = WithSuffix(file, ".lock");
        LockGuard lock{open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644)};
        // A lock file this user may only read (left by another user) still takes the lock.
        if (lock.fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
            lock.fd = open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (lock.fd < 0) {
            const std::string reason = std::strerror(errno);
            if (Exists(file)) Database::Open(file, Database::Access::ReadOnly, values, failure);
            return inMemory("Cannot lock the preference file " + Quoted(file) + " (" + Quoted(lockFile) +
                                "): " + reason + (values.empty() ? "" : "; the saved preferences were read"),
                            std::move(values));
        }
        if (flock(lock.fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            const std::string reason = std::strerror(errno);
            if (Exists(file)) Database::Open(file, Database::Access::ReadOnly, values, failure);
            if (held) {
                return inMemory("Another copy of the game is using the preference file " + Quoted(file) +
                                    (values.empty() ? "" : "; the saved preferences were read"),
                                std::move(values));
            }
            return inMemory("Cannot lock the preference file " + Quoted(file) + ": " + reason,
                            std::move(values));
        }
        auto persistent = [&](std::unique_ptr<Database> database) {
            auto store = std::unique_ptr<PreferenceStore>(
                new PreferenceStore(file, std::move(database), std::move(values)));
            store->folderLock = lock.Release();
            return store;
        };

        // A FIFO or device in the journal's place would take SQLite's writes and lose them, or block
        // it; it is not damage of the file, which stays as it is.
        const std::filesystem::path journal = WithSuffix(file, "-wal");
        const auto journalType = std::filesystem::symlink_status(journal, ec).type();
        if (journalType != std::filesystem::file_type::not_found &&
            journalType != std::filesystem::file_type::none &&
            journalType != std::filesystem::file_type::regular &&
            journalType != std::filesystem::file_type::directory) {
            return inMemory("Cannot use the preference file " + Quoted(file) + ": its journal " +
                            Quoted(journal) + " is not a regular file");
        }
        if (const auto reason = NotADatabase(file)) {
            failure = {OpenFailure::Problem::Damaged, *reason};
        } else if (auto database = Database::Open(file, Database::Access::ReadWrite, values, failure)) {
            return persistent(std::move(database));
        }
        if (failure.problem == OpenFailure::Problem::ReadOnly) {
            return inMemory("Cannot write to the preference file " + Quoted(file) + ": " + failure.reason +
                                "; the saved preferences were read",
                            std::move(values));
        }
        if (failure.problem == OpenFailure::Problem::Unusable) {
            return inMemory("Cannot open the preference file " + Quoted(file) + ": " + failure.reason);
        }

        std::string moveError;
        const std::optional<std::filesystem::path> target = MoveAside(file, moveError);
        if (!target) {
            return inMemory("The preference file " + Quoted(file) + " is damaged or unreadable (" +
                            failure.reason + ") and could not be moved aside (" + moveError +
                            "); it was left as it is");
        }
        Log::Error("The preference file " + Quoted(file) + " is damaged or unreadable (" + failure.reason +
                   "); it was moved to " + Quoted(*target) + " and a fresh preference file was started.");

        OpenFailure retry;
        if (auto database = Database::Open(file, Database::Access::ReadWrite, values, retry)) {
            return persistent(std::move(database));
        }
        return inMemory("Cannot start a fresh preference file " + Quoted(file) + ": " + retry.reason);
    } catch (const std::exception& e) {
        // Only allocation can throw here; the game still gets a store that answers.
        return inMemory("Cannot open the preference file " + Quoted(file) + ": " + e.what());
    }
}

bool PreferenceStore::IsPersistent() const {
    return database != nullptr;
}

const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
    const auto it = values.find(key);
    return it != values.end() ? &it->second : nullptr;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* value = Find(key);
    const int* stored = value != nullptr ? std::get_if<int>(value) : nullptr;
    return stored != nullptr ? *stored : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    const float* stored = value != nullptr ? std::get_if<float>(value) : nullptr;
    return stored != nullptr ? *stored : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string defaultValue) const {
    const Value* value = Find(key);
    const std::string* stored = value != nullptr ? std::get_if<std::string>(value) : nullptr;
    return stored != nullptr ? *stored : defaultValue;
}

void PreferenceStore::MarkDirty(std::string_view key) {
    if (dirty.find(key) != dirty.end()) return;
    if (spareDirtyNodes.empty()) {
        dirty.emplace(key);
        return;
    }
    KeySet::node_type node = std::move(spareDirtyNodes.back());
    spareDirtyNodes.pop_back();
    node.value().assign(key);
    dirty.insert(std::move(node));
}

void PreferenceStore::Put(std::string_view key, Value value) {
    ++writeCount;
    const auto it = values.find(key);
    if (it != values.end()) {
        // Rewriting the stored value is a no-op for the file; floats compare by bits so that NaN and -0
        // are kept as given.
        const bool same = it->second.index() == value.index() &&
                          (std::holds_alternative<float>(value)
                               ? std::bit_cast<std::uint32_t>(std::get<float>(it->second)) ==
                                     std::bit_cast<std::uint32_t>(std::get<float>(value))
                               : it->second == value);
        if (same) return;
        it->second = std::move(value);
    } else {
        values.emplace(std::string(key), std::move(value));
    }
    MarkDirty(key);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Put(key, Value(value));
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    Put(key, Value(value));
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Put(key, Value(std::string(value)));
}

void PreferenceStore::DeleteKey(std::string_view key) {
    ++writeCount;
    const auto it = values.find(key);
    if (it == values.end()) return; // every stored key is in memory, so the file does not hold it either
    values.erase(it);
    MarkDirty(key);
}

void PreferenceStore::DeleteAll() {
    ++writeCount;
    values.clear();
    dirty.clear();
    clearPending = true;
}

void PreferenceStore::ReportFlushFailure(const std::string& reason) {
    if (flushFailureLogged) return;
    flushFailureLogged = true;
    Log::Error("Saving preferences to " + Quoted(file) + " failed: " + reason +
               "; the changes are kept and will be written at the next save.");
}

void PreferenceStore::QueuePending() {
    if (dirty.empty() && !clearPending) return;
    std::list<Batch> slot;
    {
        std::unique_lock lock(writerMutex);
        if (!spareBatches.empty()) slot.splice(slot.end(), spareBatches, spareBatches.begin());
    }
    if (slot.empty()) slot.emplace_back();
    Batch& batch = slot.front();
    batch.clearAll = clearPending;
    batch.rowCount = 0;
    if (batch.rows.size() < dirty.size()) batch.rows.resize(dirty.size());
    // Assigned into the spare rows, so keys and texts reuse the buffers they had.
    for (const std::string& key : dirty) {
        auto& [rowKey, rowValue] = batch.rows[batch.rowCount++];
        rowKey.assign(key);
        const auto it = values.find(key);
        if (it != values.end())
            rowValue = it->second;
        else
            rowValue.reset();
    }
    while (!dirty.empty()) spareDirtyNodes.push_back(dirty.extract(dirty.begin()));
    clearPending = false;
    std::unique_lock lock(writerMutex);
    queue.splice(queue.end(), slot);
}

bool PreferenceStore::FlushInBackground() {
    if (database == nullptr) return false;
    QueuePending();
    {
        std::unique_lock lock(writerMutex);
        if (queue.empty()) return true;
        stalled = false; // a batch that failed before is tried again, ahead of this one
    }
    // The writer thread finds the batch at its next look (kWriterLook): waking it costs a system call
    // of several microseconds, which the frame that saves would pay. Without a thread the batches are
    // written here and now.
    if (!writer.joinable()) WakeWriter();
    return true;
}

void PreferenceStore::WakeWriter() {
    if (writer.joinable()) {
        writerWake.notify_all();
        return;
    }
    // No writer thread: the batches are written here and now, in order, as the thread would.
    bool wrote = false;
    while (!queue.empty() && !stalled) {
        if (WriteBatch(queue.front()))
            queue.pop_front();
        else
            stalled = true;
        wrote = true;
    }
    // In the browser the file lives in memory until the page copies it to IndexedDB.
    if (wrote) Browser::PersistSaves();
}

bool PreferenceStore::WaitForWrites() {
    // Whoever waits does not wait for the writer's next look.
    if (writer.joinable()) writerWake.notify_all();
    std::unique_lock lock(writerMutex);
    writerIdle.wait(lock, [&] { return !writing && (queue.empty() || stalled || !writer.joinable()); });
    return queue.empty();
}

bool PreferenceStore::Flush() {
    if (database == nullptr) return false;
    FlushInBackground();
    return WaitForWrites();
}

void PreferenceStore::WriterLoop() {
    std::unique_lock lock(writerMutex);
    for (;;) {
        // Woken by a wait for the writes or the store's closing; a batch queued in the background
        // is found at the next look.
        writerWake.wait_for(lock, kWriterLook, [&] { return (!queue.empty() && !stalled) || stopping; });
        if (queue.empty() || stalled) {
            if (stopping) break;
            continue;
        }
        writing = true;
        const Batch& batch = queue.front(); // only this thread removes batches
        lock.unlock();
        const bool ok = WriteBatch(batch);
        lock.lock();
        writing = false;
        if (ok)
            spareBatches.splice(spareBatches.end(), queue, queue.begin());
        else
            stalled = true;
        writerIdle.notify_all();
    }
    writerIdle.notify_all();
}

bool PreferenceStore::WriteBatch(const Batch& batch) {
    sqlite3* db = database->Db();
    auto fail = [&]() {
        const std::string reason = sqlite3_errmsg(db);
        if (!sqlite3_get_autocommit(db)) Run(database->rollback.get());
        ReportFlushFailure(reason);
        return false;
    };

    if (Run(database->begin.get()) != SQLITE_DONE) return fail();
    if (batch.clearAll && Run(database->eraseAll.get()) != SQLITE_DONE) return fail();

    std::size_t rowsWritten = 0;
    for (std::size_t row = 0; row < batch.rowCount; ++row) {
        const auto& [key, value] = batch.rows[row];
        const int keyBytes = static_cast<int>(key.size());
        sqlite3_stmt* statement = nullptr;
        if (!value) {
            statement = database->erase.get();
            sqlite3_bind_text(statement, 1, key.data(), keyBytes, SQLITE_STATIC);
        } else {
            statement = database->upsert.get();
            sqlite3_bind_text(statement, 1, key.data(), keyBytes, SQLITE_STATIC);
            sqlite3_bind_int(statement, 2, static_cast<int>(value->index()));
            if (const int* i = std::get_if<int>(&*value)) sqlite3_bind_int(statement, 3, *i);
            if (const float* f = std::get_if<float>(&*value)) sqlite3_bind_double(statement, 4, *f);
            if (const std::string* s = std::get_if<std::string>(&*value)) {
                sqlite3_bind_text(statement, 5, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
            }
            // Parameters left unbound are NULL: the columns of the other kinds.
        }
        if (Run(statement) != SQLITE_DONE) return fail();
        ++rowsWritten;
        if (Probe()) Probe()(rowsWritten);
    }

    if (Run(database->commit.get()) != SQLITE_DONE) return fail();
    flushFailureLogged = false;
    return true;
}

void PreferenceStore::SetFlushProbe(FlushProbe probe) {
    Probe() = std::move(probe);
}

} // namespace platform
