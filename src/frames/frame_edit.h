// The timeline's frame operations: deleting and multiplying a range of
// frames. Each is one project step: the new frame file is written beside the
// old one in one pass, the old one is kept as "data_bak.bin" for the undo
// (frame_undo.h), and the new counters are committed together with them, so
// a crash, a full disk or a progress callback that throws to cancel leaves the
// frames and counters exactly as they were before or after the edit.
#pragma once

#include <cstdint>

#include "frames/frame_counters.h"
#include "frames/frame_runs.h"
#include "frames/frame_store.h"

namespace pixora {

enum class frame_edit_status {
    done,
    no_frame_file,  // nothing to edit: the user is told "没有效果内容,请录制" / "NO Effec"
};

// Deletes frames first .. last (0-based, inclusive) of the z_TotalFrames
// frames. A range with first > last deletes nothing. On success the counters
// are those of counters.after_edit(frames kept), stored with the frames; the
// caller then runs update_Frames_redis.
frame_edit_status deletframes(const frame_store& store, frame_counters& counters,
                              std::int64_t first, std::int64_t last,
                              const frame_progress& progress = {});

// Writes every frame of s .. e (1-based, inclusive) m more times right after
// itself, so it appears m + 1 times in a row; s > e repeats nothing. Counters
// as for deletframes. Throws frame_error for m < 0 or when the result would
// not fit on the disk.
frame_edit_status HY_Multiple(const frame_store& store, frame_counters& counters, std::int64_t s,
                              std::int64_t e, std::int64_t m, const frame_progress& progress = {});

}  // namespace pixora
