// The frame target of the open project: where every source stores its frames.
#pragma once

#include "frames/frame_grid.h"
#include "sources/frame_target.h"

namespace pixora {

class workspace;

// The project's frame file, grid shape, counters and database, in the
// channel mode of the design canvas (or `mode` when given: 0 RGB, 1 W, 2 Y).
// The target stays bound to this project: once another one is opened, the
// project is closed or its grid changes, storing through it fails. Throws
// source_error when no project is open.
frame_target frame_target_for(workspace& ws, frames_view* view = nullptr);
frame_target frame_target_for(workspace& ws, int mode, frames_view* view = nullptr);

// The shape of the open project's frames.
frame_grid frame_grid_of(workspace& ws);

}  // namespace pixora
