// Where a project keeps its frames: the "dat" folder of the project folder,
// holding the frame file and, only while a delete or multiply runs, its copy.
#pragma once

#include <filesystem>

namespace pixora {

inline constexpr const char* kFrameDirName = "dat";
inline constexpr const char* kFrameFileName = "data.bin";
inline constexpr const char* kFrameBackupName = "data_bak.bin";

std::filesystem::path frame_dir(const std::filesystem::path& project_folder);
std::filesystem::path frame_file_path(const std::filesystem::path& project_folder);
std::filesystem::path frame_backup_path(const std::filesystem::path& project_folder);

// Creates the "dat" folder and any missing parents; throws frame_error when
// that is impossible (for instance a plain file stands in the way).
void ensure_frame_dir(const std::filesystem::path& project_folder);

}  // namespace pixora
