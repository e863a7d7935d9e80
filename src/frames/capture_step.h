// The capture step shared by the picture sources: one picture of w x h pixels
// becomes one frame, merged into or appended to the frame file in the layer
// the channel mode selects, with at most one frame read and one frame write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "frames/file_handle.h"
#include "frames/frame_counters.h"
#include "frames/frame_grid.h"

namespace pixora {

// A picture in memory: rows top first, pixels of 3 bytes (B, G, R) or 4
// bytes (B, G, R, ignored). Pixel (x, y) feeds the cell at row y, column x.
struct picture_view {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int bytes_per_pixel = 4;
    std::ptrdiff_t stride = 0;  // bytes from the start of one row to the next
};

// The frame one picture goes to.
struct capture_plan {
    channel_layer layer = channel_layer::rgb;
    std::int64_t frame = 0;  // k
    bool merge = false;      // true: overwrite one layer of a stored frame
    // A merge in the Y layer changes no byte, so it needs no file access.
    bool touches_file() const { return !(merge && layer == channel_layer::y); }
};

// Chooses the target frame for the channel mode, or nothing for a mode
// other than 0, 1, 2 (such a picture writes nothing). Throws frame_error for
// negative counters.
std::optional<capture_plan> plan_capture(const frame_counters& counters, int list_RGBWY_p);

// Fills `frame` (grid.frame_bytes() long) for `plan`: reads the stored frame
// when merging, else starts from zeros, then samples the picture into the
// plan's layer. Throws frame_error for a picture smaller than the grid or in
// another layout.
void fill_capture_frame(const file_handle& file, const frame_grid& grid, const capture_plan& plan,
                        const picture_view& picture, std::span<std::uint8_t> frame);

// Counts the written frame: the layer's position moves past it and
// z_TotalFrames grows to cover it (it never shrinks through a capture).
void commit_capture(frame_counters& counters, const capture_plan& plan);

// The whole step on an open frame file; `frame` is the caller's buffer, kept
// between pictures to avoid an allocation per picture. Returns whether a
// frame was stored. The counters change only after the write succeeded; the
// caller then runs update_Frames_redis.
bool capture_step(const file_handle& file, const frame_grid& grid, frame_counters& counters,
                  int list_RGBWY_p, const picture_view& picture, std::vector<std::uint8_t>& frame);

}  // namespace pixora
