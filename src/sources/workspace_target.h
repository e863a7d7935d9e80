// The frame target of the open project: where every source stores its frames.
#pragma once

#include "sources/frame_target.h"

namespace pixora {

class workspace;

// The project's frame file, grid shape and counters, in the channel mode of
// the design canvas (or `mode` when given: 0 RGB, 1 W, 2 Y).
frame_target frame_target_for(workspace& ws, frames_view* view = nullptr);
frame_target frame_target_for(workspace& ws, int mode, frames_view* view = nullptr);

}  // namespace pixora
