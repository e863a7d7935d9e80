// Where a frame source stores what it makes: the frame file of the open
// project, the shape of its frames, its channel mode and its counters.
#pragma once

#include <filesystem>

#include "frames/frame_counters.h"
#include "frames/frame_grid.h"

namespace pixora {

struct frame_target {
    std::filesystem::path project_folder;
    frame_grid grid{0, 0};
    int list_RGBWY_p = 0;                // channel mode: 0 RGB, 1 W, 2 Y
    frame_counters* counters = nullptr;  // the open project's; required
    frames_view* view = nullptr;         // refreshed after every change; may be null
};

// Throws source_error when the target has no counters or its grid is not
// rows x cols (a source prepared for another grid than the project's).
void check_target(const frame_target& target, int rows, int cols);

// The refresh every frame writer runs after changing the file or counters.
void refresh_frames(const frame_target& target);

}  // namespace pixora
