// Move-only RAII handles over the SQLCipher C API. Every value reaches SQL as
// a bound parameter; names that cannot be bound (tables, columns) go through
// sql_identifier, which refuses anything but a plain identifier.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace pixora {

// A table or column name, checked and double-quoted for use in SQL text.
std::string sql_identifier(std::string_view name);

class sqlite_stmt {
  public:
    sqlite_stmt(sqlite3* db, std::string_view sql);
    sqlite_stmt(sqlite_stmt&& other) noexcept;
    sqlite_stmt& operator=(sqlite_stmt&& other) noexcept;
    sqlite_stmt(const sqlite_stmt&) = delete;
    sqlite_stmt& operator=(const sqlite_stmt&) = delete;
    ~sqlite_stmt();

    sqlite_stmt& bind(int index, std::string_view text);
    sqlite_stmt& bind(int index, std::int64_t value);
    // Steps once: true while a row is available.
    bool step();
    void run();  // steps to completion
    int column_count() const;
    std::string column_name(int col) const;
    std::optional<std::string> column_text(int col) const;  // nullopt for NULL
    std::int64_t column_int(int col) const;

  private:
    void check(int rc) const;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

enum class open_mode { read_write, create, read_only };

// How long a statement waits for another program's transaction to end before
// it reports the database as busy.
inline constexpr int kBusyTimeoutMs = 5000;

class sqlite_db {
  public:
    // Opens an existing file (or creates one with open_mode::create); with a
    // key the file is read through SQLCipher's encryption.
    sqlite_db(const std::filesystem::path& path, const std::optional<std::string>& key,
              open_mode mode = open_mode::read_write);
    sqlite_db(sqlite_db&& other) noexcept;
    sqlite_db& operator=(sqlite_db&& other) noexcept;
    sqlite_db(const sqlite_db&) = delete;
    sqlite_db& operator=(const sqlite_db&) = delete;
    ~sqlite_db();

    sqlite_stmt prepare(std::string_view sql) { return {db_, sql}; }
    void exec(std::string_view sql);  // for fixed statements without values
    sqlite3* raw() const { return db_; }
    const std::filesystem::path& path() const { return path_; }

  private:
    // Whether a key the file refuses is reported by returning false or thrown.
    enum class key_refusal { returned, thrown };
    bool open_keyed(open_mode mode, const std::string* key, key_refusal refusal);
    void close() noexcept;
    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
};

// RAII transaction: rolls back unless committed.
class sqlite_transaction {
  public:
    explicit sqlite_transaction(sqlite_db& db);
    sqlite_transaction(const sqlite_transaction&) = delete;
    sqlite_transaction& operator=(const sqlite_transaction&) = delete;
    ~sqlite_transaction();
    void commit();

  private:
    sqlite_db& db_;
    bool done_ = false;
};

}  // namespace pixora
