// An output file written under a temporary name beside its final one, so a
// write that fails part-way never leaves a file that looks complete. The
// temporary file is removed unless the file is committed.
#pragma once

#include <cstddef>
#include <filesystem>

#include "output/posix_fd.h"

namespace pixora {

class staged_file {
  public:
    // Creates `final_path` + ".partial", replacing any file of that name.
    explicit staged_file(const std::filesystem::path& final_path);
    staged_file(staged_file&& other) noexcept;
    staged_file& operator=(staged_file&&) = delete;
    staged_file(const staged_file&) = delete;
    staged_file& operator=(const staged_file&) = delete;
    ~staged_file();

    void write(const void* data, std::size_t n) { fd_.write_all(data, n); }
    // Flushes and closes the temporary file; it stays under its temporary name.
    void finish() { fd_.sync_and_close(); }
    // Renames the finished temporary file to the final name.
    void commit();

    const std::filesystem::path& temp_path() const { return temp_; }
    const std::filesystem::path& final_path() const { return final_; }

  private:
    std::filesystem::path final_;
    std::filesystem::path temp_;
    posix_fd fd_;
    bool committed_ = false;
};

}  // namespace pixora
