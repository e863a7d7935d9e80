// Rewriting a frame file as a list of runs of old frames, streamed through
// one large buffer: the engine behind deleting and multiplying frames.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "frames/file_handle.h"
#include "frames/frame_grid.h"

namespace pixora {

// Old frames first .. first + count - 1, each written `copies` times in a row.
struct frame_run {
    std::int64_t first = 0;
    std::int64_t count = 0;
    std::int64_t copies = 1;
};

// Told (frames written, frames to write) as a rewrite advances; throwing from
// it cancels the rewrite.
using frame_progress = std::function<void(std::int64_t written, std::int64_t total)>;

// Frames the runs produce; throws frame_error when the count overflows.
std::int64_t frames_in(std::span<const frame_run> runs);

// Writes the runs of `src` to `dst` from byte 0 on. Source bytes beyond the
// end of `src` are written as zeros.
void write_runs(const file_handle& src, const file_handle& dst, const frame_grid& grid,
                std::span<const frame_run> runs, const frame_progress& progress);

}  // namespace pixora
