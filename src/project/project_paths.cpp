/*
 * Works out where a project's database, folder and fixed inner files lie, and clears numbered undo
 * states. The functions only compose paths; remove_undo_files alone touches the disk.
 */
#include "project/project_paths.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace pixora {

namespace fs = std::filesystem;

project_location project_location_for(const fs::path& cc_file) {
    // Made absolute so that a bare "hall.cc" has a parent folder name to compare.
    const fs::path file = fs::absolute(cc_file);
    const auto stem = file.stem();
    // "/shows/hall/hall.cc": the parent is named "hall" like the stem, so it is kept.
    // "/shows/hall.cc" becomes folder "/shows/hall" with database "/shows/hall/hall.cc".
    if (file.parent_path().filename() == stem) {
        return {file.parent_path(), file};
    }
    const fs::path folder = file.parent_path() / stem;
    return {folder, folder / file.filename()};
}

fs::path with_project_extension(const fs::path& chosen) {
    std::string ext = chosen.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Only a lowercased copy is compared, so "x.CC" comes back unchanged and "x.txt" becomes
    // "x.txt.cc".
    if (chosen.empty() || ext == ".cc") {
        return chosen;
    }
    fs::path with = chosen;
    with += ".cc";
    return with;
}

fs::path grid_dir(const fs::path& folder) {
    return folder / "tcontroller_list";
}

fs::path grid_file(const fs::path& folder) {
    return grid_dir(folder) / "contorller_list.bin";
}

fs::path undo_file(const fs::path& folder, int n) {
    return grid_dir(folder) / (std::to_string(n) + ".bin");
}

fs::path frames_dir(const fs::path& folder) {
    return folder / "dat";
}

void remove_undo_files(const fs::path& folder) {
    std::error_code ec;
    // Paths are gathered first and removed after, so the folder is not changed while it is being
    // iterated.
    std::vector<fs::path> numbered;
    for (const auto& e : fs::directory_iterator(grid_dir(folder), ec)) {
        const std::string stem = e.path().stem().string();
        // "12.bin" matches; a stem holding any non-digit, as "a1.bin", does not. A missing folder
        // sets ec and yields nothing.
        const bool digits = !stem.empty() && std::all_of(stem.begin(), stem.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        });
        if (digits && e.path().extension() == ".bin") {
            numbered.push_back(e.path());
        }
    }
    for (const auto& p : numbered) {
        fs::remove(p, ec);
    }
}

}  // namespace pixora
