// Where the program's own files live.
//
// The delivered files (the template project database, the settings database
// and pixora.ini) come with the program. Pixora counts as installed when they
// lie in ../share/pixora relative to its executable: they are then read-only
// templates, and each user works on copies in their own data folder
// ($XDG_DATA_HOME/pixora, by default ~/.local/share/pixora), made the first
// time a file is needed. Otherwise, as in a build folder, the files beside the
// executable are used in place.
//
// PIXORA_APP_DIR (or set_app_dir) names a folder whose delivered files are used
// in place, as in a build folder; tests and portable copies use it.
#pragma once

#include <filesystem>
#include <optional>

namespace pixora {

struct program_folders {
    std::filesystem::path templates;  // the delivered files, never written when installed
    std::filesystem::path working;    // the files the program opens, encrypts and writes
    bool installed() const { return templates != working; }
};

// What decides the folders, gathered so that the rule can be tested.
struct folder_clues {
    std::filesystem::path exe_dir;
    std::optional<std::filesystem::path> app_dir_env;    // PIXORA_APP_DIR
    std::optional<std::filesystem::path> data_home_env;  // XDG_DATA_HOME
    std::optional<std::filesystem::path> home;           // HOME, else the password entry
};
program_folders resolve_program_folders(const folder_clues& clues);

// The folders of this run.
program_folders current_program_folders();

// The folder of the files the program works on.
std::filesystem::path app_dir();

// Lets tests and tools point the program at another folder of delivered files,
// used in place; or at templates and a separate working folder. nullopt goes
// back to the folders of the environment.
void set_app_dir(const std::filesystem::path& dir);
void set_program_folders(const std::optional<program_folders>& folders);

// The working copy of a delivered file. When installed, a copy missing from
// the user's data folder is first made from the template.
std::filesystem::path working_file(const char* name);

// Copies `from` to `to` unless `to` exists. A crash leaves no file or the whole
// copy, and a copy made meanwhile by another process is kept.
void copy_if_missing(const std::filesystem::path& from, const std::filesystem::path& to);

inline constexpr const char* kTemplateDbName = "zeno_d.dll";
inline constexpr const char* kSettingsDbName = "zeno_c.dll";
inline constexpr const char* kConfigFileName = "pixora.ini";

}  // namespace pixora
