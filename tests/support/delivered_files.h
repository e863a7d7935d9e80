// Copies the delivered databases and configuration from beside the test
// executable into a temporary folder and points the program there, so tests
// never change the build tree's files.
#pragma once

#include <filesystem>

#include "project/app_paths.h"
#include "support/temp_dir.h"

namespace pixora::test {

class delivered_files {
  public:
    delivered_files() {
        const auto from = exe_dir();
        for (const char* name : {kTemplateDbName, kSettingsDbName, kConfigFileName}) {
            std::filesystem::copy_file(from / name, dir_ / name);
        }
        set_app_dir(dir_.path());
    }
    const std::filesystem::path& dir() const { return dir_.path(); }
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

    static std::filesystem::path exe_dir() {
        return std::filesystem::read_symlink("/proc/self/exe").parent_path();
    }

  private:
    temp_dir dir_;
};

}  // namespace pixora::test
