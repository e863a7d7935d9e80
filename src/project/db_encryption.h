// Encryption state of a database file and in-place encryption.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace pixora {

// A file is plain SQLite when it starts with SQLite's own header (or is empty);
// anything else is taken as encrypted. Throws when the file cannot be read.
bool is_encrypted(const std::filesystem::path& file);

// Rewrites a plain database encrypted with `key`. The encrypted copy is made
// beside the file and renamed over it, so a failure leaves the original intact.
void encrypt_in_place(const std::filesystem::path& file, const std::string& key);

// "<prefix>d_yyyy_hh_mm.bak", e.g. zeno_d_5_2018_14_07.bak for 5 March 2018 14:07.
std::string backup_file_name(const std::string& prefix, const std::tm& local_time);

}  // namespace pixora
