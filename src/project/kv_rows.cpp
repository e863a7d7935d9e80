/*
 * Reads one value from a key/value table, copies a file over another, and opens a database file
 * with or without the key depending on whether it is encrypted.
 */
#include "project/kv_rows.h"

#include <stdexcept>

#include "layout/durable_io.h"
#include "project/db_encryption.h"
#include "project/db_error.h"

namespace pixora {

namespace fs = std::filesystem;

std::optional<std::string> read_kv(sqlite_db& db, const std::string& table, const std::string& key,
                                   const std::string& field) {
    // Table and column names go through sql_identifier, while the looked-up key is bound as ?1, so
    // only the names become part of the SQL text.
    auto stmt = db.prepare("SELECT " + sql_identifier(field) + " FROM " + sql_identifier(table) +
                           " WHERE variable = ?1 LIMIT 1");
    stmt.bind(1, key);
    if (!stmt.step()) {
        return std::nullopt;
    }
    return stmt.column_text(0);
}

void copy_file_over(const fs::path& from, const fs::path& target) {
    std::error_code ec;
    // The error_code overload turns any failure into io_error carrying the system's message, and
    // overwrite_existing replaces a target that is already there.
    fs::copy_file(from, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        throw io_error("Cannot copy " + from.string() + " to " + target.string() + ": " +
                       ec.message());
    }
}

sqlite_db open_plain(const fs::path& file, const std::string& key, bool* encrypted,
                     open_mode mode) {
    if (!fs::exists(file)) {
        throw db_error(file.string() + ": database file not found");
    }
    // The file itself decides the key: a plain file is opened with no key and stays plain. A null
    // `encrypted` skips the report.
    const bool enc = is_encrypted(file);
    if (encrypted != nullptr) {
        *encrypted = enc;
    }
    return enc ? sqlite_db(file, key, mode) : sqlite_db(file, std::nullopt, mode);
}

}  // namespace pixora
