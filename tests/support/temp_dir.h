// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

namespace pixora::test {

class temp_dir {
  public:
    temp_dir() {
        // The process id and a counter shared by all instances give each folder its own name,
        // within one process and across test programs running together.
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("pixora-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Clears a leftover folder of the same name from an earlier process.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
    ~temp_dir() {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace pixora::test
