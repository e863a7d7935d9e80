// Opens a database file through the raw SQLite interface, either to list its tables or to judge
// whether it can be used. open_for_reading sets the key only when is_encrypted reports the file as
// encrypted. first_column runs one statement and collects its first column. Errors go through
// fail, which throws the local damaged type for result codes that describe a bad file and db_error
// for all others. find_damage turns damaged into its returned cause, while table_names turns it
// into db_error.
#define SQLITE_HAS_CODEC 1
#include "project/db_damage.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>

#include "project/db_encryption.h"
#include "project/db_error.h"
#include "project/sqlite_db.h"

namespace pixora {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTableNames = "SELECT name FROM sqlite_master WHERE type = 'table'";

// The file is damaged; `cause` says how.
struct damaged {
    std::string cause;
};

bool tells_of_damage(int rc) {
    // Extended result codes keep the primary code in the low byte, so SQLITE_CORRUPT_VTAB, for
    // example, counts as SQLITE_CORRUPT.
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_EMPTY:
            return true;
        default:
            return false;
    }
}

struct connection_closer {
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
using connection = std::unique_ptr<sqlite3, connection_closer>;

[[noreturn]] void fail(sqlite3* db, int rc, const fs::path& file) {
    // Without a connection handle, only the generic text for the result code is available.
    const std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (tells_of_damage(rc)) {
        throw damaged{message};
    }
    throw db_error(file.string() + ": " + message);
}

// The first column of every row of `sql`.
std::vector<std::string> first_column(sqlite3* db, const char* sql, const fs::path& file) {
    sqlite3_stmt* raw = nullptr;
    if (const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr); rc != SQLITE_OK) {
        fail(db, rc, file);
    }
    // The statement is finalized when this scope ends, including when fail throws.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    std::vector<std::string> rows;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        rows.emplace_back(text != nullptr ? text : "");
    }
    // Any end other than SQLITE_DONE, such as SQLITE_BUSY, goes through fail and so becomes either
    // damaged or db_error.
    if (rc != SQLITE_DONE) {
        fail(db, rc, file);
    }
    return rows;
}

// A working copy is checked through a read-write connection, so that SQLite
// rolls back a write that a program ended halfway left behind, as any open
// does; a template is only read.
connection open_for_reading(const fs::path& file, const std::string& key, int mode) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, mode, nullptr);
    // The handle is owned before rc is checked, because SQLite can return a handle even when
    // opening fails, and that handle must still be closed.
    connection db(raw);
    if (rc != SQLITE_OK) {
        fail(raw, rc, file);
    }
    if (is_encrypted(file) &&
        sqlite3_key(raw, key.data(), static_cast<int>(key.size())) != SQLITE_OK) {
        throw db_error(file.string() + ": cannot set the database key");
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    return db;
}

}  // namespace

std::vector<std::string> table_names(const fs::path& file, const std::string& key) {
    try {
        const connection db = open_for_reading(file, key, SQLITE_OPEN_READONLY);
        return first_column(db.get(), kTableNames, file);
    } catch (const damaged& d) {
        throw db_error(file.string() + ": " + d.cause);
    }
}

std::optional<std::string> find_damage(const fs::path& file, const std::string& key,
                                       const std::vector<std::string>& tables) {
    std::error_code ec;
    // A size of zero counts only when it was read without error; when file_size fails, the open
    // below reports the problem.
    if (fs::file_size(file, ec) == 0 && !ec) {
        return "empty file";
    }
    try {
        const connection db = open_for_reading(file, key, SQLITE_OPEN_READWRITE);
        const auto check = first_column(db.get(), "PRAGMA quick_check", file);
        // A sound file answers quick_check with a single row holding ok. Otherwise the first row
        // describing a problem becomes the cause.
        if (check != std::vector<std::string>{"ok"}) {
            return check.empty() ? "integrity check failed" : check.front();
        }
        const auto present = first_column(db.get(), kTableNames, file);
        for (const auto& t : tables) {
            // Names are compared exactly, and the first required table found missing is the one
            // reported.
            if (std::find(present.begin(), present.end(), t) == present.end()) {
                return "no table \"" + t + "\"";
            }
        }
        return std::nullopt;
    } catch (const damaged& d) {
        return d.cause;
    }
}

}  // namespace pixora
