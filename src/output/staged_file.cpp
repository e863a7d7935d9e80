/*
 * Implements staged_file. The constructor opens the final path plus ".partial" for writing. commit
 * finishes the file if it is still open, then renames it to the final name. The destructor removes
 * the temporary file unless commit succeeded or the object was moved from.
 */
#include "output/staged_file.h"

#include <fcntl.h>

#include <system_error>
#include <utility>

#include "output/sd_error.h"

namespace pixora {

staged_file::staged_file(const std::filesystem::path& final_path)
    : final_(final_path),
      temp_(final_path.string() + ".partial"),
      fd_(temp_, O_WRONLY | O_CREAT | O_TRUNC) {}

staged_file::staged_file(staged_file&& other) noexcept
    : final_(std::move(other.final_)),
      temp_(std::move(other.temp_)),
      fd_(std::move(other.fd_)),
      committed_(other.committed_) {
    other.committed_ = true;  // the moved-from object no longer owns the file
}

staged_file::~staged_file() {
    if (!committed_ && !temp_.empty()) {
        std::error_code ec;
        std::filesystem::remove(temp_, ec);
    }
}

void staged_file::commit() {
    if (fd_.is_open()) {
        finish();
    }
    std::error_code ec;
    std::filesystem::rename(temp_, final_, ec);
    // A failed rename throws before committed_ is set, so the destructor still removes the
    // temporary file.
    if (ec) {
        throw sd_error("cannot rename " + temp_.string() + " to " + final_.string() + ": " +
                       ec.message());
    }
    committed_ = true;
}

}  // namespace pixora
