/*
 * Implements project_database: bind and bind_template record which file is wanted and open it, and
 * db() reopens that file whenever the connection has been dropped, so every read and write goes
 * through db(). The template goes through open_delivered, which checks, repairs and encrypts it; a
 * project file is opened as it is. Text reads default to "0", integer reads parse that text, and
 * writes bind values as parameters.
 */
#include "project/project_database.h"

#include <charconv>

#include "project/app_paths.h"
#include "project/db_error.h"
#include "project/db_key.h"
#include "project/delivered_db.h"
#include "project/kv_rows.h"

namespace pixora {

namespace {

// Only spaces are trimmed, not tabs or newlines; an all-space string becomes empty.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) {
        return {};
    }
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

void project_database::bind_template() {
    // s_data_ and is_template_ are set before the open, so if it throws conn_ stays empty and a
    // later db() retries the new target.
    conn_.reset();
    s_data_ = working_file(kTemplateDbName);
    is_template_ = true;
    conn_.emplace(open_delivered(kTemplateDb, database_key()));
    // open_delivered encrypts a plain copy before opening it.
    encrypted_ = true;
}

void project_database::bind(const std::filesystem::path& path, open_mode mode) {
    conn_.reset();
    s_data_ = path;
    is_template_ = false;
    mode_ = mode;
    // open_plain writes the file's actual state into encrypted_.
    conn_.emplace(open_plain(path, database_key(), &encrypted_, mode));
}

void project_database::copy_template_to(const std::filesystem::path& target) {
    // Copies the working file bind_template uses as it is on disk, without open_delivered's check
    // or encryption.
    copy_file_over(working_file(kTemplateDbName), target);
}

sqlite_db& project_database::db() {
    if (!conn_) {
        // Nothing was ever bound.
        if (s_data_.empty()) {
            throw db_error("No database is open");
        }
        // Statements reopen a closed connection, as the object is used across closes.
        if (is_template_) {
            bind_template();
        } else {
            bind(s_data_, mode_);
        }
    }
    return *conn_;
}

std::string project_database::get_text(const std::string& table, const std::string& key,
                                       const std::string& field) {
    const auto v = read_kv(db(), table, key, field);
    // A missing row, a NULL and an empty value all read as "0", so get_int gives 0 for them.
    return v && !v->empty() ? *v : "0";
}

std::int64_t project_database::get_int(const std::string& table, const std::string& key) {
    const std::string text = trim(get_text(table, key));
    std::int64_t v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole trimmed text must parse: " 12 " gives 12, but "12abc", "+5" or a value of only
    // spaces (trimmed to "") throw.
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        throw db_error("Key " + table + "." + key + " of " + s_data_.string() +
                       " is not a number: \"" + text + "\"");
    }
    return v;
}

void project_database::update(const std::string& table, const std::string& field,
                              const std::string& keyfield, const std::string& key,
                              const auto& value) {
    // Column names are trimmed before quoting; the table name is not.
    auto stmt =
        db().prepare("UPDATE " + sql_identifier(table) + " SET " + sql_identifier(trim(field)) +
                     " = ?1 WHERE " + sql_identifier(trim(keyfield)) + " = ?2");
    stmt.bind(1, value).bind(2, key).run();
}

void project_database::updat_sqlite(const std::string& table, const std::string& field,
                                    const std::string& keyfield, const std::string& key,
                                    const std::string& value) {
    // The value is stored with surrounding spaces removed.
    update(table, field, keyfield, key, std::string_view(trim(value)));
}

void project_database::updat_sqlite_2(const std::string& table, const std::string& field,
                                      const std::string& keyfield, const std::string& key,
                                      std::int64_t number) {
    // The number is bound as an integer, not as text.
    update(table, field, keyfield, key, number);
}

void project_database::insert_datbase_jl_3(const std::string& table, const std::string& name_a,
                                           const std::string& value_a, const std::string& name_b,
                                           const std::string& value_b) {
    // Both values are bound as text into the two named columns of one new row.
    db().prepare("INSERT INTO " + sql_identifier(table) + "(" + sql_identifier(name_a) + "," +
                 sql_identifier(name_b) + ") VALUES(?1, ?2)")
        .bind(1, value_a)
        .bind(2, value_b)
        .run();
}

void project_database::del_recoder(const std::string& table) {
    // Empties the table; the table itself remains.
    db().exec("DELETE FROM " + sql_identifier(table));
}

}  // namespace pixora
