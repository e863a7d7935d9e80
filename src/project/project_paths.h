// Where the files of a project live inside its folder.
#pragma once

#include <filesystem>

namespace pixora {

struct project_location {
    std::filesystem::path folder;
    std::filesystem::path database;  // folder/NAME.cc
};

// A project file chosen as .../hall/hall.cc is used as it is; one chosen as
// .../shows/hall.cc becomes .../shows/hall/hall.cc, as the folder must be
// named after the project.
project_location project_location_for(const std::filesystem::path& cc_file);

// A project file name as the user typed or chose it, with ".cc" added when
// it ends otherwise (".CC" counts as the ending); empty stays empty.
std::filesystem::path with_project_extension(const std::filesystem::path& chosen);

std::filesystem::path grid_dir(const std::filesystem::path& folder);
std::filesystem::path grid_file(const std::filesystem::path& folder);
std::filesystem::path undo_file(const std::filesystem::path& folder, int n);
std::filesystem::path frames_dir(const std::filesystem::path& folder);

// Removes every numbered undo state (n.bin) of the project's grid folder.
void remove_undo_files(const std::filesystem::path& folder);

}  // namespace pixora
