// Wraps the SQLite C API in owning types that throw db_error. sqlite_db owns a connection,
// sqlite_stmt a prepared statement, and sqlite_transaction a BEGIN that rolls back unless commit()
// runs. Statement errors carry the database file name. A keyed open first tries the raw key from
// sqlcipher_raw_key and falls back to handing the given key to sqlite3_key when that is refused.
// SQLITE_HAS_CODEC is defined before the includes so that sqlite3.h declares sqlite3_key.
#define SQLITE_HAS_CODEC 1
#include "project/sqlite_db.h"

#include <sqlite3.h>

#include <utility>

#include "layout/durable_io.h"
#include "project/db_error.h"
#include "project/db_key_derivation.h"

namespace pixora {

namespace {

bool is_identifier(std::string_view s) {
    // Accepts 1 to 128 ASCII letters, digits or underscores, not starting with a digit: "_a1"
    // passes, "1a" and "a-b" fail.
    if (s.empty() || s.size() > 128) {
        return false;
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(s[i]);
        const bool alpha = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_';
        const bool digit = ch >= '0' && ch <= '9';
        if (!alpha && !(digit && i > 0)) {
            return false;
        }
    }
    return true;
}

std::string message_of(sqlite3* db, int rc) {
    // After a failed open the handle may be null; sqlite3_errstr then gives the generic text for
    // the code.
    return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// A statement's failure names the database file, so that "database disk
// image is malformed" says which one.
std::string with_file(sqlite3* db, const std::string& message) {
    const char* file = db != nullptr ? sqlite3_db_filename(db, "main") : nullptr;
    // A temporary or in-memory database has an empty file name, and the message then stands alone.
    return file != nullptr && *file != 0 ? std::string(file) + ": " + message : message;
}

}  // namespace

std::string sql_identifier(std::string_view name) {
    if (!is_identifier(name)) {
        throw db_error("not a table or column name: \"" + std::string(name) + "\"");
    }
    // Quoting is enough because the check above lets no quote character through.
    return "\"" + std::string(name) + "\"";
}

sqlite_stmt::sqlite_stmt(sqlite3* db, std::string_view sql) : db_(db) {
    const int rc =
        sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        throw db_error(with_file(db, message_of(db, rc)));
    }
}

sqlite_stmt::sqlite_stmt(sqlite_stmt&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)) {}

sqlite_stmt& sqlite_stmt::operator=(sqlite_stmt&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

sqlite_stmt::~sqlite_stmt() {
    sqlite3_finalize(stmt_);
}

void sqlite_stmt::check(int rc) const {
    if (rc != SQLITE_OK) {
        throw db_error(with_file(db_, message_of(db_, rc)));
    }
}

sqlite_stmt& sqlite_stmt::bind(int index, std::string_view text) {
    check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
    return *this;
}

sqlite_stmt& sqlite_stmt::bind(int index, std::int64_t value) {
    check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

bool sqlite_stmt::step() {
    // Returns true for each row and false at the end; any other code, including SQLITE_BUSY after
    // the timeout, throws.
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    throw db_error(with_file(db_, message_of(db_, rc)));
}

void sqlite_stmt::run() {
    // Steps through and drops every row, for statements whose results are not wanted.
    while (step()) {
    }
}

int sqlite_stmt::column_count() const {
    return sqlite3_column_count(stmt_);
}

std::string sqlite_stmt::column_name(int col) const {
    const char* n = sqlite3_column_name(stmt_, col);
    return n != nullptr ? n : "";
}

std::optional<std::string> sqlite_stmt::column_text(int col) const {
    // Tells SQL NULL apart from empty text.
    if (sqlite3_column_type(stmt_, col) == SQLITE_NULL) {
        return std::nullopt;
    }
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    // Read after sqlite3_column_text so it counts the UTF-8 bytes, and embedded zero bytes are
    // kept.
    const int n = sqlite3_column_bytes(stmt_, col);
    return std::string(p != nullptr ? p : "", static_cast<std::size_t>(n));
}

std::int64_t sqlite_stmt::column_int(int col) const {
    return sqlite3_column_int64(stmt_, col);
}

sqlite_db::sqlite_db(const std::filesystem::path& path, const std::optional<std::string>& key,
                     open_mode mode)
    : path_(path) {
    // A journal left by a crash is played back at the first read, before a
    // wrong key would show; such an open goes the way it always went.
    std::filesystem::path journal = path;
    journal += "-journal";
    std::error_code ec;
    // The raw key is tried only for an existing file with no "-journal" beside it; if the
    // existence check fails, ec skips this path.
    if (key && mode != open_mode::create && !std::filesystem::exists(journal, ec) && !ec) {
        if (const auto raw = sqlcipher_raw_key(path, *key)) {
            // Refused only when it is not the key the library would make (or
            // the file is no database): the library's own derivation then has
            // the last word. Any other failure, a busy file included, is final.
            if (open_keyed(mode, &raw->text(), key_refusal::returned)) {
                return;
            }
        }
    }
    // Reached when the raw key was not tried or not accepted; here a NOTADB error throws instead
    // of returning false.
    open_keyed(mode, key ? &*key : nullptr, key_refusal::thrown);
}

// `key` is borrowed, never copied: it may be a derived key that is wiped after.
bool sqlite_db::open_keyed(open_mode mode, const std::string* key, key_refusal refusal) {
    const int flags = mode == open_mode::read_only ? SQLITE_OPEN_READONLY
                      : mode == open_mode::create  ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                   : SQLITE_OPEN_READWRITE;
    const int rc = sqlite3_open_v2(path_.string().c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string msg = message_of(db_, rc);
        // sqlite3_open_v2 can leave a handle even when it fails, so it is closed before throwing.
        close();
        throw db_error(path_.string() + ": " + msg);
    }
    if (key != nullptr) {
        if (sqlite3_key(db_, key->data(), static_cast<int>(key->size())) != SQLITE_OK) {
            close();
            throw db_error(path_.string() + ": cannot set the database key");
        }
    }
    // Waits up to kBusyTimeoutMs for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // A wrong key or a file that is not a database only shows on first read.
    const int first =
        sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (first != SQLITE_OK) {
        const std::string msg = with_file(db_, message_of(db_, first));
        close();
        // Only the raw-key attempt turns "not a database" into false; the connection is already
        // closed, so the caller can open again.
        if (first == SQLITE_NOTADB && refusal == key_refusal::returned) {
            return false;
        }
        throw db_error(msg);
    }
    try {
        // A failure here would otherwise leave a half-set-up connection open.
        exec("PRAGMA temp_store=MEMORY");
    } catch (const db_error&) {
        close();
        throw;
    }
    return true;
}

sqlite_db::sqlite_db(sqlite_db&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), path_(std::move(other.path_)) {}

sqlite_db& sqlite_db::operator=(sqlite_db&& other) noexcept {
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
        path_ = std::move(other.path_);
    }
    return *this;
}

sqlite_db::~sqlite_db() {
    close();
}

void sqlite_db::close() noexcept {
    if (db_ != nullptr) {
        // close_v2 postpones the real close until statements still open are finalized.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void sqlite_db::exec(std::string_view sql) {
    char* err = nullptr;
    // Copied into a std::string because the view may not end in a terminator.
    const int rc = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string msg = err != nullptr ? err : message_of(db_, rc);
        // The library's message was copied above, so its buffer can be freed before throwing.
        sqlite3_free(err);
        throw db_error(with_file(db_, msg));
    }
}

sqlite_transaction::sqlite_transaction(sqlite_db& db) : db_(db) {
    db_.exec("BEGIN");
}

sqlite_transaction::~sqlite_transaction() {
    if (!done_) {
        // Runs when commit() was never called or its COMMIT threw, since done_ is set only after
        // success.
        try {
            db_.exec("ROLLBACK");
        } catch (...) {
            // Nothing more can be done about a failed rollback while unwinding.
        }
    }
}

void sqlite_transaction::commit() {
    sync_point("commit of " + db_.path().string());
    db_.exec("COMMIT");
    // Set last, so a failing COMMIT leaves the rollback to the destructor.
    done_ = true;
}

}  // namespace pixora
