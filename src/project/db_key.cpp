/*
 * Finds the database password, first in the PIXORA_DB_KEY variable and then in the db_key entry of
 * pixora.ini, which is read by a small line-by-line parser.
 */
#include "project/db_key.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "project/app_paths.h"
#include "project/db_error.h"

namespace pixora {

namespace {

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) {
        return {};
    }
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

std::string read_ini_value(const std::filesystem::path& file, const std::string& name) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        // Only a # or ; in the very first column marks a comment. The parser has no sections, so
        // the first line whose trimmed name matches wins, whichever section it lies in.
        if (eq == std::string::npos || line.starts_with('#') || line.starts_with(';')) {
            continue;
        }
        if (trim(line.substr(0, eq)) == name) {
            return trim(line.substr(eq + 1));
        }
    }
    return {};
}

std::string database_key() {
    if (const char* env = std::getenv("PIXORA_DB_KEY"); env != nullptr && *env != '\0') {
        return env;
    }
    // working_file may first copy the template pixora.ini into the user's folder. A file that
    // cannot be read counts the same as one with no entry, and leads to the error below.
    const auto ini = working_file(kConfigFileName);
    std::string key = read_ini_value(ini, "db_key");
    if (key.empty()) {
        throw db_error("No database key: set PIXORA_DB_KEY or db_key in " + ini.string());
    }
    return key;
}

}  // namespace pixora
