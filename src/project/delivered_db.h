// The two databases delivered with the program: the template every project
// database is copied from and the settings with the controller catalog. Both
// are opened with the open-with-backup procedure: a plain file is first copied
// to a dated backup, then encrypted in place. When the program is installed, a
// user's copy that cannot be used is set aside under a dated name and replaced
// from the template, and the user is told.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "project/app_paths.h"
#include "project/language.h"
#include "project/sqlite_db.h"

namespace pixora {

struct delivered_db {
    const char* name;
    const char* backup_prefix;
};
inline constexpr delivered_db kTemplateDb{kTemplateDbName, "zeno_d_"};
inline constexpr delivered_db kSettingsDb{kSettingsDbName, "zeno_c_"};

sqlite_db open_delivered(const delivered_db& which, const std::string& key);

// What the program does with both at start: the user's copies are made,
// repaired and encrypted (with their backups) before any project is created.
void prepare_delivered_databases();

// True when the user's copy is present, not empty and encrypted: the start has
// nothing to make or encrypt. Whether it is sound is checked on its first open.
bool delivered_copy_ready(const delivered_db& which);

// What a short-lived command does at start: prepares only the copies that are
// missing, empty or still plain, sparing the key derivations of opening sound
// copies it may never read; the first open of a copy still checks and repairs it.
void prepare_missing_delivered_databases();

// A damaged copy that was set aside and replaced.
struct repair_notice {
    std::filesystem::path file;
    std::filesystem::path set_aside;
    std::string cause;
};
// The repairs since the last call, for the window or the command line to show.
std::vector<repair_notice> take_repair_notices();
std::string repair_message(const repair_notice& notice, language l);

}  // namespace pixora
