// Where a frame source stores what it makes: the frame file of the project
// it started in, the shape of its frames, its channel mode and counters, the
// database its counters are committed to, and how to tell that the project
// is still the open one.
#pragma once

#include <filesystem>
#include <functional>

#include "frames/frame_counters.h"
#include "frames/frame_grid.h"
#include "project/sqlite_db.h"

namespace pixora {

struct frame_target {
    std::filesystem::path project_folder;
    frame_grid grid{0, 0};
    int list_RGBWY_p = 0;                // channel mode: 0 RGB, 1 W, 2 Y
    frame_counters* counters = nullptr;  // the open project's; required
    frames_view* view = nullptr;         // refreshed after every change; may be null
    // The project database: a run commits its counters there when it ends.
    // Empty: the counters are left to the caller.
    std::function<sqlite_db&()> database{};
    // Whether the project the source started in is still the open one (with
    // the same grid). Empty: always.
    std::function<bool()> still_open{};
};

// Throws source_error when the target has no project or counters, when its
// project is no longer the open one, or when its grid is not rows x cols (a
// source prepared for another grid than the project's).
void check_target(const frame_target& target, int rows, int cols);

// The refresh every frame writer runs after changing the file or counters.
void refresh_frames(const frame_target& target);

}  // namespace pixora
