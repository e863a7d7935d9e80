/*
 * Builds the frame folder, frame file and backup paths from a project folder, and creates the
 * frame folder when it is needed.
 */
#include "frames/frame_paths.h"

#include <system_error>

#include "frames/frame_error.h"

namespace pixora {

namespace fs = std::filesystem;

fs::path frame_dir(const fs::path& project_folder) {
    return project_folder / kFrameDirName;
}

fs::path frame_file_path(const fs::path& project_folder) {
    return frame_dir(project_folder) / kFrameFileName;
}

fs::path frame_backup_path(const fs::path& project_folder) {
    return frame_dir(project_folder) / kFrameBackupName;
}

void ensure_frame_dir(const fs::path& project_folder) {
    const fs::path dir = frame_dir(project_folder);
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The call fails on an error code or on a path that is still not a folder. The message names a
    // file in the way when no error code was set.
    if (ec || !fs::is_directory(dir)) {
        throw frame_error("Cannot create the frame folder \"" + dir.string() +
                          "\": " + (ec ? ec.message() : "a file of that name exists"));
    }
}

}  // namespace pixora
