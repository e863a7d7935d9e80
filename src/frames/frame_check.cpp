/*
 * Brings the frame file and the stored frame counters into agreement when a project opens.
 * check_frames_on_open finishes an interrupted project step and puts back an orphaned backup. It
 * then lets inspect_frames compare the file's whole frames with the counters, cuts any trailing
 * partial frame, and stores the counters only if they changed. inspect_frames by itself changes
 * only the counters passed to it. frames_check_message turns each finding into one sentence.
 */
#include "frames/frame_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "frames/frame_error.h"
#include "frames/frame_paths.h"
#include "frames/frame_undo.h"
#include "layout/durable_io.h"
#include "project/project_step.h"

namespace pixora {

namespace fs = std::filesystem;

namespace {

constexpr tr_text kRestored{"上次删除或加倍被中断，已恢复之前的帧。",
                            "A delete or multiply of frames was interrupted; the frames from "
                            "before it were put back.",
                            "上次刪除或加倍被中斷，已恢復之前的幀。"};
constexpr tr_text kCounted{"帧文件中有 {} 帧未计入（采集被中断），现已计入。",
                           "{} frames after the counted ones (left by an interrupted capture) "
                           "are now counted.",
                           "幀文件中有 {} 幀未計入（採集被中斷），現已計入。"};
constexpr tr_text kCut{"帧文件末尾不完整的一帧（{} 字节）已删除。",
                       "An incomplete frame at the end of the frame file ({} bytes) was removed.",
                       "幀文件末尾不完整的一幀（{} 字節）已刪除。"};
constexpr tr_text kLowered{"帧文件只有 {} 帧，总帧数已从 {} 改为 {}。",
                           "The frame file holds only {} frames; the frame total was lowered "
                           "from {} to {}.",
                           "幀文件只有 {} 幀，總幀數已從 {} 改為 {}。"};

// Cuts the file to `size` bytes and makes that durable.
void cut_to(const fs::path& file, std::uint64_t size) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        throw_file_error(file_action::open, file, errno);
    }
    const int rc = ::ftruncate(fd, off_t(size));
    // errno is saved straight after ftruncate, before any other call can change it.
    const int err = errno;
    try {
        if (rc != 0) {
            throw_file_error(file_action::shorten, file, err);
        }
        sync_file(fd, file);
    } catch (...) {
        ::close(fd);
        // The descriptor is closed before rethrowing, so neither the failing path nor the normal
        // path leaves it open.
        throw;
    }
    ::close(fd);
}

// A backup without a record comes from an edit of an earlier version that
// never finished; ours always leave a record or no backup.
bool restore_orphan_backup(const frame_store& store) {
    const fs::path backup = frame_backup_path(store.folder);
    std::error_code ec;
    // When an undo record exists, the backup belongs to that record and is left alone. If the file
    // check fails, the backup counts as absent.
    if (!fs::is_regular_file(backup, ec) || config_key(store.db, kFrameUndoKey)) {
        return false;
    }
    // The backup replaces the current frame file, which is why this step runs before
    // inspect_frames measures the file.
    rename_durably(backup, frame_file_path(store.folder));
    return true;
}

std::uint64_t file_size_or_zero(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // A missing or unreadable file counts as empty, so any counters above zero get lowered to
    // zero.
    return ec ? 0 : size;
}

}  // namespace

frames_check inspect_frames(const std::filesystem::path& folder, const frame_grid& grid,
                            frame_counters& counters) {
    frames_check found;
    // The counters are settled first, so the comparisons below use a non-negative total.
    counters.settle();
    const std::uint64_t frame_bytes = grid.frame_bytes();
    // A grid with no cells has zero-byte frames, which leaves nothing to divide by or find.
    if (frame_bytes == 0) {
        return found;
    }
    const std::uint64_t size = file_size_or_zero(frame_file_path(folder));
    // For example, 12-byte frames in a 100-byte file give whole = 8 and bytes_cut = 4. A stored
    // total of 5 then gives frames_counted = 3, and a stored total of 10 gives lowered_from = 10
    // and a new total of 8.
    const auto whole = std::int64_t(size / frame_bytes);
    found.bytes_cut = size % frame_bytes;
    if (whole > counters.z_TotalFrames) {
        found.frames_counted = whole - counters.z_TotalFrames;
        // Write positions at the old end move to the new end, so the next capture appends after
        // the found frames.
        counters = counters.after_edit(whole);
    } else if (whole < counters.z_TotalFrames) {
        found.lowered_from = counters.z_TotalFrames;
        counters.z_TotalFrames = whole;
        // Lowering the total can leave write positions above it, and settle pulls them down.
        counters.settle();
    }
    return found;
}

frames_check check_frames_on_open(const frame_store& store, frame_counters& counters) {
    finish_interrupted_step(store.db, store.folder);
    const bool restored = restore_orphan_backup(store);
    // This snapshot is taken before inspect_frames settles the counters, so a change made only by
    // settling is stored too.
    const frame_counters stored = counters;
    frames_check found = inspect_frames(store.folder, store.grid, counters);
    found.backup_restored = restored;
    if (found.bytes_cut > 0) {
        const fs::path file = frame_file_path(store.folder);
        // The new size is whole * frame_bytes, which is 96 in the example above.
        cut_to(file, file_size_or_zero(file) - found.bytes_cut);
    }
    if (counters != stored) {
        store_frame_counters(store.db, counters);
    }
    return found;
}

std::string frames_check_message(const frames_check& check, const frame_counters& now,
                                 language lang) {
    std::string text;
    const auto add = [&](const std::string& sentence) {
        text += (text.empty() ? "" : "\n") + sentence;
    };
    if (check.backup_restored) {
        add(kRestored.in(lang));
    }
    if (check.bytes_cut > 0) {
        add(fill(kCut, lang, {std::to_string(check.bytes_cut)}));
    }
    if (check.frames_counted > 0) {
        add(fill(kCounted, lang, {std::to_string(check.frames_counted)}));
    }
    if (check.lowered_from) {
        const std::string n = std::to_string(now.z_TotalFrames);
        // The file's frame count and the new total are the same number, so n fills both places.
        add(fill(kLowered, lang, {n, std::to_string(*check.lowered_from), n}));
    }
    return text;
}

}  // namespace pixora
