// A move-only owner of a POSIX file descriptor with whole-buffer reads and
// writes that report failures as sd_error naming the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace pixora {

class posix_fd {
  public:
    posix_fd() = default;
    // Opens `path` with open(2) `flags` (O_CLOEXEC is added); throws sd_error on failure.
    posix_fd(const std::filesystem::path& path, int flags, int mode = 0644);
    posix_fd(posix_fd&& other) noexcept;
    posix_fd& operator=(posix_fd&& other) noexcept;
    posix_fd(const posix_fd&) = delete;
    posix_fd& operator=(const posix_fd&) = delete;
    ~posix_fd();

    bool is_open() const { return fd_ >= 0; }
    std::int64_t size() const;
    void seek_to(std::int64_t offset);
    // Reads up to n bytes, stopping early only at the end of the file.
    std::size_t read_some(void* buf, std::size_t n);
    void write_all(const void* buf, std::size_t n);
    // Asks the file system to place the first `n` bytes' blocks now rather
    // than page by page as they are written; the size does not change. Only
    // a hint, skipped where it is not supported.
    void reserve(std::int64_t n);
    // Starts writing bytes [offset, offset + n) to the device without waiting
    // for them, so a later sync finds most of the file already there.
    void start_writeback(std::int64_t offset, std::int64_t n);
    // Flushes to the device and closes, reporting errors that close would hide.
    void sync_and_close();

  private:
    [[noreturn]] void fail(const char* what) const;
    void reset() noexcept;

    int fd_ = -1;
    std::filesystem::path path_;
};

}  // namespace pixora
