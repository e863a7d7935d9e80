/*
 * A byte_patch is a flat list of ranges, each a 16-byte head (little-endian offset, then length)
 * followed by that many bytes. It is saved with write_patch_file and later replayed with
 * apply_patch_file. That function reads the record whole, checks every range against the target's
 * current size, and only then applies the ranges with positioned writes and syncs the target.
 * for_each_patch_range is the one parser used for both the check and the write.
 */
#include "layout/byte_patch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "layout/durable_io.h"

namespace pixora {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kRangeHead = 16;

[[noreturn]] void fail(const std::string& what, const fs::path& file, int err) {
    throw io_error(what + " \"" + file.string() + "\": " + std::strerror(err));
}

struct fd_owner {
    int fd = -1;
    ~fd_owner() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

}  // namespace

void byte_patch::add(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    put_u64_le(bytes_, offset);
    put_u64_le(bytes_, bytes.size());
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

// The returned span points into bytes_, so it holds only until the next add, which may reallocate.
std::span<std::uint8_t> byte_patch::add(std::uint64_t offset, std::size_t length) {
    put_u64_le(bytes_, offset);
    put_u64_le(bytes_, length);
    const std::size_t at = bytes_.size();
    bytes_.resize(at + length);
    return {bytes_.data() + at, length};
}

void for_each_patch_range(
    std::span<const std::uint8_t> patch, std::uint64_t limit, const fs::path& file,
    const std::function<void(std::uint64_t offset, std::span<const std::uint8_t>)>& range) {
    std::size_t at = 0;
    while (at < patch.size()) {
        // A trailing head shorter than 16 bytes is reported as a cut-short record instead of being
        // read past the end.
        if (patch.size() - at < kRangeHead) {
            throw io_error("The change record \"" + file.string() + "\" is cut short");
        }
        const std::uint64_t offset = get_u64_le(patch.data() + at);
        const std::uint64_t length = get_u64_le(patch.data() + at + 8);
        at += kRangeHead;
        // Written as subtractions so nothing can overflow. Offset 100 with limit 120 allows a
        // length of up to 20, and a length of 2^64 - 1 fails here instead of wrapping. Because
        // every range lies within the limit, a patch never grows its target.
        if (length > patch.size() - at || offset > limit || length > limit - offset) {
            throw io_error("The change record \"" + file.string() + "\" is damaged");
        }
        range(offset, patch.subspan(at, static_cast<std::size_t>(length)));
        at += static_cast<std::size_t>(length);
    }
}

void write_patch_file(const fs::path& file, const byte_patch& patch) {
    write_file_unsynced(file, patch.bytes());
}

std::vector<std::uint8_t> read_whole_file(const fs::path& file) {
    // fd_owner closes the descriptor on every exit, including the throws below.
    fd_owner in{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat st {};
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0) {
        fail("Cannot read", file, errno);
    }
    std::vector<std::uint8_t> data(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::read(in.fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A zero return before the size reported by fstat means the file got shorter; it is
        // reported as EIO.
        if (n <= 0) {
            fail("Cannot read", file, n < 0 ? errno : EIO);
        }
        done += static_cast<std::size_t>(n);
    }
    return data;
}

void apply_patch_file(const fs::path& patch_file, const fs::path& target) {
    const auto patch = read_whole_file(patch_file);
    // Opened without O_CREAT or O_TRUNC, so the target must already exist, and bytes outside the
    // ranges are kept.
    fd_owner out{::open(target.c_str(), O_WRONLY | O_CLOEXEC)};
    struct stat st {};
    if (out.fd < 0 || ::fstat(out.fd, &st) != 0) {
        fail("Cannot write", target, errno);
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    // Checked whole first, so a damaged record writes nothing.
    for_each_patch_range(patch, size, patch_file, [](std::uint64_t, auto) {});
    for_each_patch_range(patch, size, patch_file, [&](std::uint64_t offset, auto bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pwrite(out.fd, bytes.data() + done, bytes.size() - done,
                                       static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // A pwrite that writes nothing is reported as ENOSPC rather than retried forever.
            if (n <= 0) {
                fail("Cannot write", target, n < 0 ? errno : ENOSPC);
            }
            done += static_cast<std::size_t>(n);
        }
    });
    sync_file(out.fd, target);
}

}  // namespace pixora
