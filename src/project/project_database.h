// The project-database access object: bound to the template or to a project
// file, it reads and writes key/value rows. Values are always bound; table and
// column names must be plain identifiers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "project/sqlite_db.h"

namespace pixora {

class project_database {
  public:
    // Binds to the template (the user's copy when installed), encrypting it on
    // first use.
    void bind_template();
    // Binds to a project file; a plain project stays plain. A reader binds
    // with open_mode::read_only and can change nothing.
    void bind(const std::filesystem::path& path, open_mode mode = open_mode::read_write);
    // Copies the template over `target`.
    static void copy_template_to(const std::filesystem::path& target);
    void unbind() { conn_.reset(); }

    bool connected() const { return conn_.has_value(); }
    bool encrypted() const { return encrypted_; }
    const std::filesystem::path& s_data() const { return s_data_; }

    // "0" when no row matches or the value is empty.
    std::string get_text(const std::string& table, const std::string& key,
                         const std::string& field = "content");
    std::int64_t get_int(const std::string& table, const std::string& key);
    void updat_sqlite(const std::string& table, const std::string& field,
                      const std::string& keyfield, const std::string& key,
                      const std::string& value);
    void updat_sqlite_2(const std::string& table, const std::string& field,
                        const std::string& keyfield, const std::string& key, std::int64_t number);
    void insert_datbase_jl_3(const std::string& table, const std::string& name_a,
                             const std::string& value_a, const std::string& name_b,
                             const std::string& value_b);
    void del_recoder(const std::string& table);

    // Shorthands for the usual key/value columns.
    void set_text(const std::string& table, const std::string& key, const std::string& value) {
        updat_sqlite(table, "content", "variable", key, value);
    }
    void set_int(const std::string& table, const std::string& key, std::int64_t value) {
        updat_sqlite_2(table, "content", "variable", key, value);
    }

    sqlite_db& db();

  private:
    void update(const std::string& table, const std::string& field, const std::string& keyfield,
                const std::string& key, const auto& value);

    std::optional<sqlite_db> conn_;
    std::filesystem::path s_data_;
    bool encrypted_ = false;
    bool is_template_ = false;
    open_mode mode_ = open_mode::read_write;
};

}  // namespace pixora
