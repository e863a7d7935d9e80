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

void rename_or_throw(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        throw frame_error("Cannot rename \"" + from.string() + "\" to \"" + to.string() +
                          "\": " + ec.message());
    }
}

void write_new_file(const fs::path& backup, const fs::path& file, const frame_grid& grid,
                    const std::vector<frame_run>& runs, const frame_progress& progress) {
    const file_handle src(backup, file_handle::mode::read);
    file_handle dst(file, file_handle::mode::replace);
    write_runs(src, dst, grid, runs, progress);
    dst.sync();  // the new frames are on disk before the old copy goes
    dst.close();
}

// Moves the frame file aside as the backup, writes the runs into a new frame
// file and drops the backup; puts the backup back on any failure. Returns the
// new frame count, or nothing when the project has no frame file.
std::optional<std::int64_t> rewrite_frames(const fs::path& folder, const frame_grid& grid,
                                           const std::vector<frame_run>& runs,
                                           const frame_progress& progress) {
    const fs::path file = frame_file_path(folder);
    const fs::path backup = frame_backup_path(folder);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    const std::int64_t total = frames_in(runs);
    check_free_space(frame_dir(folder), grid.bytes_of(total));
    rename_or_throw(file, backup);
    try {
        write_new_file(backup, file, grid, runs, progress);
    } catch (...) {
        fs::remove(file, ec);
        rename_or_throw(backup, file);
        throw;
    }
    if (!fs::remove(backup, ec) || ec) {
        // A backup left behind would be restored at the next opening and undo
        // this edit; give up the edit instead, so both agree.
        rename_or_throw(backup, file);
        throw frame_error("Cannot remove \"" + backup.string() + "\"; the frames were left as " +
                          "they were");
    }
    return total;
}

frame_edit_status finish(std::optional<std::int64_t> total, frame_counters& counters) {
    if (!total) {
        return frame_edit_status::no_frame_file;
    }
    counters.z_TotalFrames = *total;
    counters.settle();
    return frame_edit_status::done;
}

}  // namespace

frame_edit_status deletframes(const fs::path& project_folder, const frame_grid& grid,
                              frame_counters& counters, std::int64_t first, std::int64_t last,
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
    return finish(rewrite_frames(project_folder, grid, runs, progress), counters);
}

frame_edit_status HY_Multiple(const fs::path& project_folder, const frame_grid& grid,
                              frame_counters& counters, std::int64_t s, std::int64_t e,
                              std::int64_t m, const frame_progress& progress) {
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
    return finish(rewrite_frames(project_folder, grid, runs, progress), counters);
}

bool restore_interrupted_frame_edit(const fs::path& project_folder) {
    const fs::path backup = frame_backup_path(project_folder);
    std::error_code ec;
    if (!fs::is_regular_file(backup, ec)) {
        return false;
    }
    rename_or_throw(backup, frame_file_path(project_folder));
    return true;
}

}  // namespace pixora
