// The timeline's frame operations: deleting and multiplying a range of
// frames. While one runs, the old frame file is kept as "data_bak.bin" beside
// it; if the operation fails part-way (a write error, a full disk, or a
// progress callback that throws to cancel), the old file is put back and the
// counters stay as they were.
#pragma once

#include <cstdint>
#include <filesystem>

#include "frames/frame_counters.h"
#include "frames/frame_grid.h"
#include "frames/frame_runs.h"

namespace pixora {

enum class frame_edit_status {
    done,
    no_frame_file,  // nothing to edit: the user is told "没有效果内容,请录制" / "NO Effec"
};

// Deletes frames first .. last (0-based, inclusive) of the z_TotalFrames
// frames. A range with first > last deletes nothing. On success sets
// z_TotalFrames to the frames kept and lowers the write positions to it;
// the caller then runs update_Frames_redis.
frame_edit_status deletframes(const std::filesystem::path& project_folder, const frame_grid& grid,
                              frame_counters& counters, std::int64_t first, std::int64_t last,
                              const frame_progress& progress = {});

// Writes every frame of s .. e (1-based, inclusive) m more times right after
// itself, so it appears m + 1 times in a row; s > e repeats nothing. Sets
// z_TotalFrames like deletframes; the write positions are not raised.
// Throws frame_error for m < 0 or when the result would not fit on the disk.
frame_edit_status HY_Multiple(const std::filesystem::path& project_folder, const frame_grid& grid,
                              frame_counters& counters, std::int64_t s, std::int64_t e,
                              std::int64_t m, const frame_progress& progress = {});

// Puts back the frames of a delete or multiply that was cut short by a crash
// or power loss (a "data_bak.bin" left behind). Meant for project opening,
// since the counters saved in the project describe the old frames. Returns
// whether a copy was restored.
bool restore_interrupted_frame_edit(const std::filesystem::path& project_folder);

}  // namespace pixora
