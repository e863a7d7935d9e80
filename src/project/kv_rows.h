// Key/value rows: tables with a text key column `variable` and a value column.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "project/sqlite_db.h"

namespace pixora {

// The value column `field` of the first row whose `variable` is `key`;
// nullopt when there is no such row or the value is NULL.
std::optional<std::string> read_kv(sqlite_db& db, const std::string& table, const std::string& key,
                                   const std::string& field);

// Opens a project file as it is: with the key only when it is encrypted.
sqlite_db open_plain(const std::filesystem::path& file, const std::string& key, bool* encrypted,
                     open_mode mode = open_mode::read_write);

// Copies a file over `target`; a failure raises an error with the system's text.
void copy_file_over(const std::filesystem::path& from, const std::filesystem::path& target);

}  // namespace pixora
