/*
 * Takes and inspects a project's write lock. take() opens or creates the lock file beside the
 * database and tries a non-blocking exclusive flock. On success it writes a one-line description
 * of the holder into the file; on refusal it reads that line into a project_busy error. The lock
 * lives in the descriptor that project_lock owns, so moving the object moves the lock, and
 * release() or the destructor empties the file before closing it. project_holder() probes with a
 * non-blocking shared lock, which fails only while a writer holds the exclusive one.
 */
#include "project/project_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>

#include "layout/durable_io.h"

namespace pixora {

namespace fs = std::filesystem;

namespace {

const tr_text kBusy{"项目 {} 正在被使用：{}。请先在那里关闭它。",
                    "The project {} is in use by {}. Close it there first.",
                    "項目 {} 正在被使用：{}。請先在那裡關閉它。"};
const tr_text kNoLock{"无法锁定项目 {}：{}", "Cannot lock the project {}: {}",
                      "無法鎖定項目 {}：{}"};

std::string user_name() {
    // With no passwd entry for the uid, the text falls back to the number, as "uid 1000".
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_name != nullptr) {
        return pw->pw_name;
    }
    return "uid " + std::to_string(::getuid());
}

std::string host_name() {
    std::array<char, 256> host{};
    // Passing one byte less than the zeroed buffer leaves its last byte as a terminator even when
    // the name fills the rest.
    if (::gethostname(host.data(), host.size() - 1) != 0) {
        return "?";
    }
    return host.data();
}

std::string now_text() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    std::array<char, 32> buf{};
    // Local time to the minute; the 32-byte buffer is ample for this format.
    std::strftime(buf.data(), buf.size(), "%Y-%m-%d %H:%M", &tm);
    return buf.data();
}

std::string holder_line(const std::string& program) {
    return program + " (pid " + std::to_string(::getpid()) + ", " + user_name() + "@" +
           host_name() + ", since " + now_text() + ")";
}

std::string holder_text(int fd) {
    std::array<char, 1024> buf{};
    // Reads from offset 0 whatever the file position, at most 1023 bytes; a failed read (n == -1)
    // gives empty text.
    const ssize_t n = ::pread(fd, buf.data(), buf.size() - 1, 0);
    std::string s(buf.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
    // Strips the "\n" that write_holder appends, along with any "\r".
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) {
        s.pop_back();
    }
    return s;
}

std::string read_holder(int fd) {
    const std::string s = holder_text(fd);
    return s.empty() ? std::string("another program") : s;
}

// A holder writes its name right after taking the lock; a writer refused in
// between waits a moment for the name rather than say "another program".
std::string wait_for_holder(int fd) {
    // Up to 50 tries 10 ms apart, about half a second, before falling back to the generic text.
    for (int i = 0; i < 50; ++i) {
        if (std::string s = holder_text(fd); !s.empty()) {
            return s;
        }
        ::usleep(10000);
    }
    return read_holder(fd);
}

void write_holder(int fd, const std::string& line) {
    const std::string text = line + "\n";
    // Truncating first keeps a shorter line from leaving the tail of a longer earlier one after
    // it.
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
        // The lock holds without the name; a refusal then says "another program".
        (void)::ftruncate(fd, 0);
    }
}

}  // namespace

fs::path lock_file_for(const fs::path& cc_file) {
    fs::path p = cc_file;
    p += ".lock";
    return p;
}

project_lock project_lock::take(const fs::path& cc_file, const std::string& program,
                                language lang) {
    const fs::path file = lock_file_for(cc_file);
    // O_CREAT without O_TRUNC: opening must not wipe a current holder's name before it is known
    // whether the lock is ours.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw io_error(fill(kNoLock, lang, {cc_file.string(), std::strerror(errno)}));
    }
    // LOCK_NB makes a busy project fail at once instead of waiting for the holder to close it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        // Not ours: read the holder's name but leave the file as it is.
        const std::string holder = err == EWOULDBLOCK ? wait_for_holder(fd) : std::string();
        ::close(fd);
        if (err == EWOULDBLOCK) {
            throw project_busy(fill(kBusy, lang, {cc_file.string(), holder}), holder);
        }
        throw io_error(fill(kNoLock, lang, {cc_file.string(), std::strerror(err)}));
    }
    // Wrapped before the name is built and written, so an exception there still closes the
    // descriptor and drops the lock.
    project_lock lock(fd);
    write_holder(fd, holder_line(program));
    return lock;
}

// The source is left at -1, so its destructor neither closes the descriptor nor truncates the
// file.
project_lock::project_lock(project_lock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

project_lock& project_lock::operator=(project_lock&& other) noexcept {
    if (this != &other) {
        // Any lock this object held is dropped before it takes over the other's.
        release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

project_lock::~project_lock() {
    release();
}

void project_lock::release() noexcept {
    if (fd_ >= 0) {
        // Cleared first, so a later reader of the file never names a holder
        // that has gone.
        (void)::ftruncate(fd_, 0);
        ::close(fd_);
        fd_ = -1;
    }
}

std::string project_holder(const fs::path& cc_file) {
    // No lock file means no writer has taken the project here, so the answer is empty.
    const int fd = ::open(lock_file_for(cc_file).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    std::string holder;
    // The shared lock fails with EWOULDBLOCK only while another descriptor holds the exclusive
    // lock; if it succeeds it is dropped at once, and any other error also gives empty text.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        holder = read_holder(fd);
    } else {
        ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    return holder;
}

}  // namespace pixora
