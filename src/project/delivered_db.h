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
// A copy found sound before and not changed since is left alone, sparing its
// key derivations.
void prepare_delivered_databases();

// True when the user's copy was opened sound (and, when installed, checked)
// and neither it nor its template has changed on the disk since, in this
// process or an earlier one.
bool delivered_copy_current(const delivered_db& which);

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
