/*
 * Tells plain database files from encrypted ones by their header, rewrites a plain file in
 * encrypted form through sqlcipher_export, and builds backup file names.
 */
#include "project/db_encryption.h"

#include <unistd.h>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "layout/durable_io.h"
#include "project/db_error.h"
#include "project/sqlite_db.h"

namespace pixora {

namespace fs = std::filesystem;

bool is_encrypted(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw db_error(file.string() + ": cannot be read");
    }
    static constexpr char kMagic[] = "SQLite format 3";  // followed by a NUL
    std::array<char, sizeof kMagic> head{};
    in.read(head.data(), head.size());
    // An empty file reads nothing and counts as plain, while a file shorter than the header counts
    // as encrypted.
    if (in.gcount() == 0) {
        return false;
    }
    return in.gcount() != static_cast<std::streamsize>(head.size()) ||
           std::memcmp(head.data(), kMagic, sizeof kMagic) != 0;
}

void encrypt_in_place(const fs::path& file, const std::string& key) {
    fs::path tmp = file;
    tmp += ".encrypting-" + std::to_string(::getpid());
    std::error_code ignored;
    // Any leftover from an earlier run with the same process id is removed first, so that ATTACH
    // creates a fresh database.
    fs::remove(tmp, ignored);
    try {
        sqlite_db plain(file, std::nullopt, open_mode::create);
        plain.prepare("ATTACH DATABASE ?1 AS encrypted KEY ?2")
            .bind(1, tmp.string())
            .bind(2, key)
            .run();
        plain.prepare("SELECT sqlcipher_export('encrypted')").run();
        plain.exec("DETACH DATABASE encrypted");
    } catch (...) {
        fs::remove(tmp, ignored);
        throw;
    }
    // The first try block has ended, so the plain connection is closed before the encrypted copy
    // is renamed over the file.
    try {
        // The encrypted copy is whole on the disk before it replaces the plain file.
        sync_path(tmp);
        rename_durably(tmp, file);
    } catch (...) {
        fs::remove(tmp, ignored);
        throw;
    }
}

std::string backup_file_name(const std::string& prefix, const std::tm& t) {
    char buf[64];
    // For example, day 5, tm_year 118, hour 14 and minute 7 give 5_2018_14_07.
    std::snprintf(buf, sizeof buf, "%d_%04d_%02d_%02d", t.tm_mday, t.tm_year + 1900, t.tm_hour,
                  t.tm_min);
    return prefix + buf + ".bak";
}

}  // namespace pixora
