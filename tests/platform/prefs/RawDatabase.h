// RawDatabase: a second, plain SQLite connection to a preference file, so tests can look at what is
// really on disk and stage files or faults the store itself never produces.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            error = sqlite3_errmsg(db);
        }
        sqlite3_busy_timeout(db, 1000);
    }
    ~RawDatabase() { sqlite3_close_v2(db); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // Runs one or more statements; returns false (and keeps the message) on failure.
    bool Exec(const std::string& sql) {
        char* message = nullptr;
        const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
        if (!ok) error = message != nullptr ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        return ok;
    }

    // The first column of the first row as text; nothing when there is no row or the query fails.
    std::optional<std::string> Text(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        std::optional<std::string> result;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db);
            return result;
        }
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            result = chars != nullptr ? chars : "";
        }
        sqlite3_finalize(statement);
        return result;
    }

    const std::string& Error() const { return error; }

private:
    sqlite3* db = nullptr;
    std::string error;
};
