/*
 * Wraps a POSIX file descriptor in a move-only owner that reads and writes at explicit offsets
 * with pread and pwrite. Every failed system call becomes a frame_error naming the file. Each
 * operation except start_writeback calls require_open first, so a default-built, moved-from or
 * closed handle throws instead of using descriptor -1.
 */
#include "frames/file_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

#include "frames/frame_error.h"

namespace pixora {

namespace {

// One system call moves at most this much; larger requests loop.
constexpr std::size_t kMaxChunk = std::size_t{1} << 30;
// This is the largest position pread, pwrite and ftruncate accept, since they take off_t while the
// callers pass 64-bit unsigned offsets.
constexpr std::uint64_t kMaxPos = std::numeric_limits<off_t>::max();

int open_flags(file_handle::mode how) {
    switch (how) {
        case file_handle::mode::read:
            return O_RDONLY;
        case file_handle::mode::read_write:
            return O_RDWR;
        case file_handle::mode::open_or_create:
            return O_RDWR | O_CREAT;
        case file_handle::mode::replace:
            return O_RDWR | O_CREAT | O_TRUNC;
    }
    return O_RDONLY;
}

void check_range(const std::filesystem::path& file, std::uint64_t offset, std::size_t len) {
    // The test is written as len > max - offset so that it cannot overflow itself, where offset +
    // len could wrap.
    if (offset > kMaxPos || len > kMaxPos - offset) {
        throw frame_error("Position " + std::to_string(offset) + " is beyond what \"" +
                          file.string() + "\" can hold");
    }
}

}  // namespace

file_handle::file_handle(const std::filesystem::path& file, mode how) : path_(file) {
    // O_CLOEXEC keeps the descriptor out of child processes, and 0644 is used only when O_CREAT
    // creates the file.
    fd_ = ::open(file.c_str(), open_flags(how) | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        throw_file_error(file_action::open, file, errno);
    }
}

// Other is left with -1, so its destructor and close() do nothing.
file_handle::file_handle(file_handle&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

file_handle& file_handle::operator=(file_handle&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

file_handle::~file_handle() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void file_handle::require_open() const {
    if (fd_ < 0) {
        throw frame_error("The file \"" + path_.string() + "\" is not open");
    }
}

std::uint64_t file_handle::size() const {
    require_open();
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        throw_file_error(file_action::read_size, path_, errno);
    }
    return static_cast<std::uint64_t>(st.st_size);
}

std::size_t file_handle::read_at(std::uint64_t offset, std::span<std::uint8_t> out) const {
    require_open();
    check_range(path_, offset, out.size());
    std::size_t done = 0;
    while (done < out.size()) {
        const std::size_t want = std::min(out.size() - done, kMaxChunk);
        // The position is passed with each call, so no shared file offset moves; a short count
        // continues the loop from done.
        const ssize_t n = ::pread(fd_, out.data() + done, want, off_t(offset + done));
        // A signal interrupted the call before any data moved, so the same chunk is retried.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            throw_file_error(file_action::read, path_, errno);
        }
        // Zero bytes means end of file, and the count returned is then short: a 12-byte read at
        // offset 8 of a 14-byte file returns 6.
        if (n == 0) {
            break;
        }
        done += std::size_t(n);
    }
    return done;
}

void file_handle::write_at(std::uint64_t offset, std::span<const std::uint8_t> data) const {
    require_open();
    check_range(path_, offset, data.size());
    std::size_t done = 0;
    while (done < data.size()) {
        const std::size_t want = std::min(data.size() - done, kMaxChunk);
        const ssize_t n = ::pwrite(fd_, data.data() + done, want, off_t(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A zero-byte pwrite would make no progress and loop forever, so it is reported as EIO.
        if (n <= 0) {
            throw_file_error(file_action::write, path_, n < 0 ? errno : EIO);
        }
        done += std::size_t(n);
    }
}

void file_handle::resize(std::uint64_t new_size) const {
    require_open();
    check_range(path_, new_size, 0);
    if (::ftruncate(fd_, off_t(new_size)) != 0) {
        throw_file_error(file_action::resize, path_, errno);
    }
}

void file_handle::sync() const {
    require_open();
    if (::fsync(fd_) != 0) {
        throw_file_error(file_action::flush, path_, errno);
    }
}

void file_handle::start_writeback(std::uint64_t offset, std::uint64_t length) const {
    // There is no require_open and no check of the result, so this call never throws.
    if (fd_ >= 0) {
        ::sync_file_range(fd_, static_cast<off_t>(offset), static_cast<off_t>(length),
                          SYNC_FILE_RANGE_WRITE);
    }
}

void file_handle::close() {
    if (fd_ < 0) {
        return;
    }
    // fd_ is cleared before ::close, so the destructor never closes the number again, even when
    // this close throws.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) {
        throw_file_error(file_action::close, path_, errno);
    }
}

}  // namespace pixora
