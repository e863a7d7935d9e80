/*
 * Sends every durable file-system step (fsync, rename, exchange, unlink) through sync_point, a
 * counter shared by the process that can kill the process or throw io_error at a chosen count. The
 * crash and failure targets are read from the environment at the first sync point, unless
 * plan_sync_fault has already set them. A failed step throws io_error naming the file and giving
 * the strerror text, and fd_owner closes descriptors on every way out.
 */
#include "layout/durable_io.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace pixora {

namespace fs = std::filesystem;

namespace {

// The sync point a test asked for, read once; 0 for none.
long long requested(const char* name) {
    const char* v = std::getenv(name);
    // An unset variable, or text that atoll cannot read, gives 0, which no point matches because
    // counting starts at 1.
    return v != nullptr ? std::atoll(v) : 0;
}

std::atomic<long long> g_points{0};
std::atomic<long long> g_crash_at{-1};  // -1: not read from the environment yet
std::atomic<long long> g_fail_at{-1};

long long planned(std::atomic<long long>& at, const char* env) {
    long long v = at.load();
    // -1 means not read yet. compare_exchange lets only the first reader store the environment
    // value, and a target already stored by plan_sync_fault, which is never negative, stops the
    // environment from being read at all.
    if (v < 0) {
        long long expected = -1;
        at.compare_exchange_strong(expected, requested(env));
        v = at.load();
    }
    return v;
}

[[noreturn]] void fail(const std::string& what, const fs::path& file, int err) {
    throw io_error(what + " \"" + file.string() + "\": " + std::strerror(err));
}

// An owned descriptor closed on every path out.
struct fd_owner {
    int fd = -1;
    ~fd_owner() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

fs::path folder_of(const fs::path& file) {
    const fs::path parent = file.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

}  // namespace

void sync_point(std::string_view what) {
    const long long crash_at = planned(g_crash_at, "PIXORA_CRASH_AT_SYNC");
    const long long fail_at = planned(g_fail_at, "PIXORA_FAIL_AT_SYNC");
    // The count rises before the checks, so a point that fails still uses its number: with
    // PIXORA_CRASH_AT_SYNC=3, the third point raises SIGKILL.
    const long long n = ++g_points;
    if (n == crash_at) {
        ::raise(SIGKILL);
    }
    if (n == fail_at) {
        throw io_error("Input/output error (injected) at " + std::string(what));
    }
}

void plan_sync_fault(sync_fault kind, long long n) {
    // Targets are absolute counts: after 10 points, n = 1 stores 11, the very next point; n of 0
    // or less stores 0, which never matches.
    const long long at = n > 0 ? g_points.load() + n : 0;
    (kind == sync_fault::crash ? g_crash_at : g_fail_at).store(at);
}

long long sync_points_passed() {
    return g_points.load();
}

void sync_file(int fd, const fs::path& file) {
    sync_point("sync of " + file.string());
    // The sync point comes before fsync, so an injected crash leaves the data unsynced. EINVAL,
    // which fsync reports for descriptors that cannot be synced, is treated as success.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        fail("Cannot write to the disk", file, errno);
    }
}

void sync_path(const fs::path& file) {
    fd_owner f{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0) {
        fail("Cannot open", file, errno);
    }
    sync_file(f.fd, file);
}

void sync_folder(const fs::path& folder) {
    fd_owner dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0) {
        fail("Cannot open the folder", folder, errno);
    }
    sync_file(dir.fd, folder);
}

void rename_durably(const fs::path& from, const fs::path& to) {
    // A crash at this point leaves the rename undone; the folder sync afterwards makes the new
    // name itself durable.
    sync_point("rename of " + from.string());
    if (::rename(from.c_str(), to.c_str()) != 0) {
        fail("Cannot rename \"" + from.string() + "\" to", to, errno);
    }
    sync_folder(folder_of(to));
}

void exchange_durably(const fs::path& a, const fs::path& b) {
    sync_point("exchange of " + a.string());
    // RENAME_EXCHANGE fails unless both names exist; only the folder of b is synced afterwards.
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0) {
        fail("Cannot swap \"" + a.string() + "\" with", b, errno);
    }
    sync_folder(folder_of(b));
}

void remove_durably(const fs::path& file) {
    sync_point("removal of " + file.string());
    if (::unlink(file.c_str()) != 0) {
        // A missing file counts as already removed and skips the folder sync.
        if (errno == ENOENT) {
            return;
        }
        fail("Cannot remove", file, errno);
    }
    sync_folder(folder_of(file));
}

namespace {

// Writes `data` to `file` (created or cut to zero), synced when asked.
void write_file_whole(const fs::path& file, std::span<const std::uint8_t> data, bool synced) {
    fd_owner out{::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (out.fd < 0) {
        fail("Cannot create", file, errno);
    }
    std::size_t done = 0;
    // write may store fewer bytes than asked, so the loop carries on from where it stopped; EINTR
    // retries, and a write of zero bytes is reported as ENOSPC.
    while (done < data.size()) {
        const ssize_t n = ::write(out.fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            fail("Cannot write", file, n < 0 ? errno : ENOSPC);
        }
        done += static_cast<std::size_t>(n);
    }
    if (synced) {
        sync_file(out.fd, file);
    }
    // The descriptor is taken back from fd_owner before closing, so a close error is reported here
    // and the destructor does not close it twice.
    const int fd = out.fd;
    out.fd = -1;
    if (::close(fd) != 0) {
        fail("Cannot write", file, errno);
    }
}

}  // namespace

void write_file_synced(const fs::path& file, std::span<const std::uint8_t> data) {
    write_file_whole(file, data, true);
}

void write_file_unsynced(const fs::path& file, std::span<const std::uint8_t> data) {
    write_file_whole(file, data, false);
}

}  // namespace pixora
