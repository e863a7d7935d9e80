#include "frames/frame_edit.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "frames/file_handle.h"
#include "frames/frame_error.h"
#include "frames/frame_paths.h"
#include "frames/frame_undo.h"
#include "project/project_step.h"

namespace pixora {

namespace fs = std::filesystem;

namespace {

void check_free_space(const fs::path& dir, std::uint64_t needed) {
    std::error_code ec;
    const fs::space_info info = fs::space(dir, ec);
    if (!ec && info.available < needed) {
        constexpr std::uint64_t mib = std::uint64_t{1} << 20;
        throw frame_error("The edited frames need " + std::to_string(needed / mib) +
                          " MiB but the disk holding \"" + dir.string() + "\" has only " +
                          std::to_string(info.available / mib) + " MiB free");
    }
}

file_fingerprint fingerprint(const fs::path& file) {
    const std::optional<file_fingerprint> f = fingerprint_of(file);
    if (!f) {
        throw frame_error("The frame file \"" + file.string() + "\" vanished during the edit");
    }
    return *f;
}

// Writes the runs of the frame file into the step's staged frame file, keeps
// the old file as the backup and commits the counters with the undo record.
// Returns the new frame count, or nothing when the project has no frame file.
std::optional<std::int64_t> rewrite_frames(const frame_store& store, frame_counters& counters,
                                           const std::vector<frame_run>& runs, frame_edit_kind kind,
                                           const frame_progress& progress) {
    const fs::path file = frame_file_path(store.folder);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    const std::int64_t total = frames_in(runs);
    check_free_space(frame_dir(store.folder), store.grid.bytes_of(total));
    project_step step(store.db, store.folder);
    const fs::path staged = step.stage(file);
    {
        const file_handle src(file, file_handle::mode::read);
        file_handle dst(staged, file_handle::mode::replace);
        write_runs(src, dst, store.grid, runs, progress);
        dst.close();  // the step syncs it before it commits
    }
    const frame_undo_record undo{kind, counters, fingerprint(staged), fingerprint(file)};
    step.keep_copy(file, frame_backup_path(store.folder));
    const frame_counters after = counters.after_edit(total);
    step.commit([&](sqlite_db& db) {
        write_frame_counters(db, after);
        write_frame_undo(db, undo);
    });
    counters = after;
    // Committed means done; if landing the files failed, try once more and
    // report a second failure rather than go on with the old file in place.
    finish_interrupted_step(store.db, store.folder);
    return total;
}

frame_edit_status finish(std::optional<std::int64_t> total) {
    return total ? frame_edit_status::done : frame_edit_status::no_frame_file;
}

}  // namespace

frame_edit_status deletframes(const frame_store& store, frame_counters& counters,
                              std::int64_t first, std::int64_t last,
                              const frame_progress& progress) {
    const std::int64_t old = std::max<std::int64_t>(counters.z_TotalFrames, 0);
    std::vector<frame_run> runs;
    if (first > last) {
        runs.push_back({0, old, 1});
    } else {
        const std::int64_t cut_from = std::clamp<std::int64_t>(first, 0, old);
        const std::int64_t keep_from = last >= old ? old : std::max<std::int64_t>(last + 1, 0);
        runs.push_back({0, cut_from, 1});
        runs.push_back({keep_from, old - keep_from, 1});
    }
    return finish(rewrite_frames(store, counters, runs, frame_edit_kind::delete_frames, progress));
}

frame_edit_status HY_Multiple(const frame_store& store, frame_counters& counters, std::int64_t s,
                              std::int64_t e, std::int64_t m, const frame_progress& progress) {
    if (m < 0 || m == std::numeric_limits<std::int64_t>::max()) {
        throw frame_error("The multiple " + std::to_string(m) + " is out of range");
    }
    const std::int64_t old = std::max<std::int64_t>(counters.z_TotalFrames, 0);
    std::vector<frame_run> runs;
    if (s > e) {
        runs.push_back({0, old, 1});
    } else {
        // 1-based s .. e is 0-based s - 1 .. e - 1, that is [s - 1, e).
        const std::int64_t lo = s <= 0 ? 0 : std::min(s - 1, old);
        const std::int64_t hi = std::clamp<std::int64_t>(e, lo, old);
        runs.push_back({0, lo, 1});
        runs.push_back({lo, hi - lo, m + 1});
        runs.push_back({hi, old - hi, 1});
    }
    return finish(
        rewrite_frames(store, counters, runs, frame_edit_kind::multiply_frames, progress));
}

}  // namespace pixora
