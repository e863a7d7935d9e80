// The moves of the colour-effect generator: one key press pushes a colour in
// from one edge of the effect's picture, shifts every other cell one step
// towards the opposite edge and stores the result as one frame. The picture
// is the generator's own: moving colours never touches a lamp record.
#pragma once

#include <cstdint>
#include <vector>

#include "layout/lamp_grid.h"
#include "layout/records.h"
#include "sources/capture_run.h"
#include "sources/frame_target.h"

namespace pixora {

// Named after the way the colours travel; the new colour enters on the
// opposite edge (left: it enters in the last column).
enum class move_direction : std::uint8_t { left, right, up, down };

// The generator's picture of the grid: one colour per cell, row-major.
struct effect_canvas {
    int rows = 0;
    int cols = 0;
    std::vector<color_list_class> cells;

    // A picture that starts as the colours the lamps play now.
    static effect_canvas of(const lamp_grid& grid);
    // Cell (r, c) at byte (r * cols + c) * 4 as R, G, B, W: what the preview shows.
    std::vector<std::uint8_t> frame_bytes() const;
};

// Shifts the layer the channel mode selects and stores the frame: at the
// layer's write position, merged into the frame there when one exists (the
// other layer's bytes kept), else appended. RGB layer: the cells' R, G, B
// move and W comes from the stored frame (0 when appended). W layer: W moves
// (a grey colour enters as its level, any other as its W byte) and R, G, B
// come from the stored frame. Y layer or an unknown mode: nothing changes.
// The picture and counters change only after the frame was written.
// Returns whether a frame was written; the run refreshes when it ends.
bool move_colours(effect_canvas& canvas, color_list_class colour, move_direction direction,
                  capture_run& run);
// The same as a run of its own, committed and refreshed in every case.
bool move_colours(effect_canvas& canvas, color_list_class colour, move_direction direction,
                  const frame_target& target);

}  // namespace pixora
