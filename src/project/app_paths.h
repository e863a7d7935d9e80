// Where the program's delivered files live: the folder of the executable.
#pragma once

#include <filesystem>

namespace pixora {

std::filesystem::path app_dir();

// Lets tests and tools point the program at another folder of delivered files.
void set_app_dir(const std::filesystem::path& dir);

inline constexpr const char* kTemplateDbName = "zeno_d.dll";
inline constexpr const char* kSettingsDbName = "zeno_c.dll";
inline constexpr const char* kConfigFileName = "pixora.ini";

}  // namespace pixora
