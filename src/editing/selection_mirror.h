// "镜像": the selected lamps flipped in place within their bounding box.
#pragma once

#include "editing/workspace.h"

namespace pixora {

enum class mirror_axis { left_right, top_bottom };
enum class mirror_result { mirrored, nothing_selected, cell_taken };

// Flips the selected lamps left-right (or top-bottom) within the rows and
// columns they span. Each lamp keeps its address (controller, port, slot) and
// colour, so the cable now runs the mirrored way. All or nothing: when a
// mirrored cell holds a wired lamp outside the selection, or nothing is
// selected, nothing changes. The mirrored lamps stay selected.
mirror_result mirror_selection(workspace& ws, mirror_axis axis);

}  // namespace pixora
