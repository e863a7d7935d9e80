// One writer per project. A writer holds an advisory lock (flock) on
// "NAME.cc.lock" beside the project database for as long as it keeps the
// project open for writing; the file names the holder, so that a second
// writer can be told who has the project. The kernel drops the lock when the
// holder ends, even in a crash, so a crashed holder never locks a project for
// ever. Commands that only read take no lock.
#pragma once

#include <filesystem>
#include <string>

#include "layout/error.h"
#include "project/language.h"

namespace pixora {

// Another program (or another window of this one) has the project.
class project_busy : public error {
  public:
    project_busy(const std::string& message, std::string holder)
        : error(message), holder_(std::move(holder)) {}
    const std::string& holder() const { return holder_; }

  private:
    std::string holder_;
};

std::filesystem::path lock_file_for(const std::filesystem::path& cc_file);

class project_lock {
  public:
    project_lock() = default;
    // Takes the project whose database is `cc_file` for `program` (for
    // example "pixora" or "pixora-cli wire"); throws project_busy, with a
    // message in `lang` naming the holder, when another writer has it, and
    // io_error when the lock file cannot be made (read-only media).
    static project_lock take(const std::filesystem::path& cc_file, const std::string& program,
                             language lang);

    project_lock(project_lock&& other) noexcept;
    project_lock& operator=(project_lock&& other) noexcept;
    project_lock(const project_lock&) = delete;
    project_lock& operator=(const project_lock&) = delete;
    ~project_lock();

    bool held() const { return fd_ >= 0; }
    void release() noexcept;

  private:
    explicit project_lock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// Who holds the project now, as written by the holder; empty when nobody does.
std::string project_holder(const std::filesystem::path& cc_file);

}  // namespace pixora
