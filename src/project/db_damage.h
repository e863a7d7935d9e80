// Whether a database file can be used: readable with the key, passing
// SQLite's integrity check, and holding the tables it must have.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pixora {

// Why the database cannot be used (unreadable, failing the integrity check,
// or without one of `tables`), or nothing when it is sound. A failure that
// says nothing about the file itself, such as a database kept busy by another
// program, is raised as db_error instead.
std::optional<std::string> find_damage(const std::filesystem::path& file, const std::string& key,
                                       const std::vector<std::string>& tables);

// The tables of a database, read without writing to it.
std::vector<std::string> table_names(const std::filesystem::path& file, const std::string& key);

}  // namespace pixora
