#include "frames/frame_runs.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>

#include "frames/frame_error.h"

namespace pixora {

namespace {

// Large enough that system calls cost nothing next to the copying itself.
constexpr std::size_t kBufferBytes = std::size_t{16} << 20;
// Frames from this size on are repeated by copies in the kernel.
constexpr std::size_t kKernelCopyFrame = std::size_t{64} << 10;
// Written bytes are handed to the disk in pieces of this size while the
// rewrite goes on, so the closing sync has little left to wait for and dirty
// pages do not pile up until the system throttles the copy.
constexpr std::uint64_t kWritebackBytes = std::uint64_t{8} << 20;

class run_writer {
  public:
    run_writer(const file_handle& src, const file_handle& dst, const frame_grid& grid,
               std::int64_t total, const frame_progress& progress)
        : src_(src),
          dst_(dst),
          grid_(grid),
          frame_(grid.frame_bytes()),
          buffer_bytes_(std::max<std::size_t>(kBufferBytes, frame_)),
          frames_per_buffer_(std::int64_t(buffer_bytes_ / frame_)),
          total_(total),
          progress_(progress) {}

    void copy(const frame_run& run) {
        if (run.copies == 1) {
            copy_plain(run.first, run.count);
        } else {
            for (std::int64_t i = 0; i < run.count; ++i) {
                copy_repeated(run.first + i, run.copies);
            }
        }
    }

  private:
    // Made on first use: where the kernel copies everything, the 16 MiB are
    // never touched, and fresh memory costs page faults.
    std::uint8_t* buffer() {
        if (!buffer_) {
            buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(buffer_bytes_);
        }
        return buffer_.get();
    }

    // Reads `frames` frames from `first` into the front of the buffer.
    void load(std::int64_t first, std::int64_t frames) {
        const std::span<std::uint8_t> part(buffer(), std::size_t(frames) * frame_);
        const std::size_t got = src_.read_at(grid_.frame_offset(first), part);
        std::fill(part.begin() + std::ptrdiff_t(got), part.end(), std::uint8_t{0});
    }

    void emit(std::int64_t frames) {
        const std::span<const std::uint8_t> part(buffer(), std::size_t(frames) * frame_);
        dst_.write_at(grid_.frame_offset(written_), part);
        advance(frames);
    }

    void advance(std::int64_t frames) {
        written_ += frames;
        const std::uint64_t end = grid_.frame_offset(written_);
        if (end - handed_ >= kWritebackBytes) {
            dst_.start_writeback(handed_, end - handed_);
            handed_ = end;
        }
        if (progress_) {
            progress_(written_, total_);
        }
    }

    void copy_plain(std::int64_t first, std::int64_t count) {
        for (std::int64_t done = 0; done < count;) {
            const std::int64_t n = std::min(count - done, frames_per_buffer_);
            if (!copy_in_kernel(first + done, n)) {
                load(first + done, n);
                emit(n);
            }
            done += n;
        }
    }

    // Copies `frames` frames from `first` file to file inside the kernel, as
    // cp does (no trip through this process's memory; a clone where the file
    // system can). False, having copied nothing that counts, where that is
    // not possible or the source ends early; the buffer copy then does it.
    bool copy_in_kernel(std::int64_t first, std::int64_t frames) {
        if (!kernel_copy_) {
            return false;
        }
        auto in = static_cast<off_t>(grid_.frame_offset(first));
        auto out = static_cast<off_t>(grid_.frame_offset(written_));
        std::size_t left = std::size_t(frames) * frame_;
        while (left > 0) {
            const ssize_t n =
                ::copy_file_range(src_.native_handle(), &in, dst_.native_handle(), &out, left, 0);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL ||
                          errno == EOPNOTSUPP || errno == EBADF)) {
                kernel_copy_ = false;
                return false;
            }
            if (n < 0) {
                throw frame_error("Cannot copy frames into \"" + dst_.path().string() +
                                  "\": " + std::generic_category().message(errno));
            }
            if (n == 0) {
                return false;  // the source is short: the buffer copy pads it
            }
            left -= std::size_t(n);
        }
        advance(frames);
        return true;
    }

    // One read of the frame, then the buffer is filled with copies of it and
    // written out as often as needed.
    void copy_repeated(std::int64_t frame, std::int64_t copies) {
        // Large frames are copied in the kernel one by one; small ones fill
        // the buffer, so a high multiple costs few calls.
        std::int64_t done = 0;
        while (frame_ >= kKernelCopyFrame && done < copies && copy_in_kernel(frame, 1)) {
            ++done;
        }
        if (done == copies) {
            return;
        }
        copies -= done;
        load(frame, 1);
        const std::int64_t fill = std::min(copies, frames_per_buffer_);
        for (std::int64_t have = 1; have < fill;) {
            const std::int64_t more = std::min(have, fill - have);
            std::memcpy(buffer() + std::size_t(have) * frame_, buffer(),
                        std::size_t(more) * frame_);
            have += more;
        }
        for (std::int64_t left = copies; left > 0;) {
            const std::int64_t n = std::min(left, fill);
            emit(n);
            left -= n;
        }
    }

    const file_handle& src_;
    const file_handle& dst_;
    const frame_grid& grid_;
    std::size_t frame_;
    std::size_t buffer_bytes_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::int64_t frames_per_buffer_;
    std::int64_t total_;
    std::int64_t written_ = 0;
    std::uint64_t handed_ = 0;  // bytes handed to the disk so far
    const frame_progress& progress_;
    bool kernel_copy_ = true;
};

}  // namespace

std::int64_t frames_in(std::span<const frame_run> runs) {
    std::int64_t total = 0;
    for (const frame_run& r : runs) {
        std::int64_t part = 0;
        if (r.count < 0 || r.copies < 0 || __builtin_mul_overflow(r.count, r.copies, &part) ||
            __builtin_add_overflow(total, part, &total)) {
            throw frame_error("The frame edit would produce more frames than a file can hold");
        }
    }
    return total;
}

void write_runs(const file_handle& src, const file_handle& dst, const frame_grid& grid,
                std::span<const frame_run> runs, const frame_progress& progress) {
    const std::int64_t total = frames_in(runs);
    grid.bytes_of(total);  // throws when the result cannot be addressed
    if (grid.frame_bytes() == 0) {
        if (progress) {
            progress(total, total);
        }
        return;
    }
    // Space for the whole result at once: the file system places it in one
    // go rather than page by page as the copy goes. The size still grows
    // only as bytes are written; where this is not supported it is skipped.
    ::fallocate(dst.native_handle(), FALLOC_FL_KEEP_SIZE, 0,
                static_cast<off_t>(grid.bytes_of(total)));
    run_writer writer(src, dst, grid, total, progress);
    for (const frame_run& r : runs) {
        writer.copy(r);
    }
}

}  // namespace pixora
