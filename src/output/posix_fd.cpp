/*
 * Wraps a file descriptor so that it is closed once: a move hands it over and leaves -1 behind,
 * and the destructor closes whatever is still open. Reads and writes loop over partial transfers
 * and EINTR. Failures become sd_error messages built from the path and errno. sync_and_close is
 * the checked way to finish a written file; the destructor closes without reporting.
 */
#include "output/posix_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "layout/durable_io.h"
#include "output/sd_error.h"

namespace pixora {

posix_fd::posix_fd(const std::filesystem::path& path, int flags, int mode) : path_(path) {
    do {
        // open is retried when a signal interrupts it.
        fd_ = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        fail("cannot open");
    }
}

posix_fd::posix_fd(posix_fd&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

posix_fd& posix_fd::operator=(posix_fd&& other) noexcept {
    // The self-move guard keeps reset from closing the descriptor that is about to be kept.
    if (this != &other) {
        reset();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

posix_fd::~posix_fd() {
    reset();
}

void posix_fd::reset() noexcept {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void posix_fd::fail(const char* what) const {
    throw sd_error(std::string(what) + " " + path_.string() + ": " + std::strerror(errno));
}

std::int64_t posix_fd::size() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        fail("cannot read the size of");
    }
    return st.st_size;
}

void posix_fd::seek_to(std::int64_t offset) {
    // lseek returns the new offset, so any other result, including -1, counts as failure.
    if (::lseek(fd_, offset, SEEK_SET) != offset) {
        fail("cannot seek in");
    }
}

std::size_t posix_fd::read_some(void* buf, std::size_t n) {
    auto* p = static_cast<char*>(buf);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t r = ::read(fd_, p + done, n - done);
        if (r < 0 && errno == EINTR) {
            continue;
        }
        if (r < 0) {
            fail("cannot read");
        }
        // A zero-byte read is the end of the file; the caller sees a count below n.
        if (r == 0) {
            break;
        }
        done += static_cast<std::size_t>(r);
    }
    return done;
}

void posix_fd::write_all(const void* buf, std::size_t n) {
    const auto* p = static_cast<const char*>(buf);
    while (n > 0) {
        const ssize_t r = ::write(fd_, p, n);
        if (r < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes sets no errno, so EIO is set to give the message a cause.
        if (r <= 0) {
            if (r == 0) {
                errno = EIO;
            }
            fail("cannot write");
        }
        p += r;
        n -= static_cast<std::size_t>(r);
    }
}

void posix_fd::reserve(std::int64_t n) {
    ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, n);
}

void posix_fd::start_writeback(std::int64_t offset, std::int64_t n) {
    // Only a hint: the sync before closing is what makes the data safe, and
    // it reports any failure.
    ::sync_file_range(fd_, offset, n, SYNC_FILE_RANGE_WRITE);
}

void posix_fd::sync_and_close() {
    sync_file(fd_, path_);
    // Taken out before close, so the destructor will not close the number again, even when close
    // fails.
    const int fd = std::exchange(fd_, -1);
    // EINTR from close is not reported.
    if (::close(fd) != 0 && errno != EINTR) {
        fail("cannot close");
    }
}

}  // namespace pixora
