// Copies the delivered databases and configuration, as the build made them,
// into a temporary folder and points the program there, so tests never
// depend on or change the files a run of the program has used.
#pragma once

#include <cstdlib>
#include <filesystem>

#include "project/app_paths.h"
#include "support/temp_dir.h"

namespace pixora::test {

class delivered_files {
  public:
    delivered_files() {
        const std::filesystem::path from = PIXORA_DATA_DIR;
        for (const char* name : {kTemplateDbName, kSettingsDbName, kConfigFileName}) {
            std::filesystem::copy_file(from / name, dir_ / name);
        }
        set_app_dir(dir_.path());
        // Programs the test starts use the same copies.
        ::setenv("PIXORA_APP_DIR", dir_.path().c_str(), 1);
    }
    ~delivered_files() { ::unsetenv("PIXORA_APP_DIR"); }
    delivered_files(const delivered_files&) = delete;
    delivered_files& operator=(const delivered_files&) = delete;
    const std::filesystem::path& dir() const { return dir_.path(); }
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

  private:
    temp_dir dir_;
};

}  // namespace pixora::test
