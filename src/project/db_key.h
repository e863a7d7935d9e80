// The password of the program's databases. It is a setting, not a literal in
// the code: PIXORA_DB_KEY when set, else "db_key" of pixora.ini (the user's
// copy when installed, which stays with the databases it encrypted).
#pragma once

#include <filesystem>
#include <string>

namespace pixora {

std::string database_key();

// Reads "name=value" from a simple ini file; empty when absent.
std::string read_ini_value(const std::filesystem::path& file, const std::string& name);

}  // namespace pixora
