/*
 * Moves colours through the effect canvas and stores each move as one frame. move_colours asks
 * plan_capture where the frame goes and which layer moves, and reads the existing frame when
 * merging. shifted then builds the next picture while writing the same cells into the frame bytes;
 * the canvas and the run's counters change only after write_frame returns.
 */
#include "sources/colour_move.h"

#include <array>
#include <optional>
#include <vector>

#include "frames/capture_step.h"
#include "frames/frame_io.h"

namespace pixora {

namespace {

// Where a cell takes its new colour from, per direction; a cell whose
// neighbour lies outside the grid is on the entry line.
struct offset {
    int dr;
    int dc;
};
// Indexed by move_direction, so the order must follow left, right, up, down; left reads from the
// right neighbour, which puts its entry line in the last column.
constexpr std::array<offset, 4> kFrom = {{{0, 1}, {0, -1}, {1, 0}, {-1, 0}}};

// The entering colour as it moves: R, G, B for the colour layer; for the
// white layer a grey colour's level, else its own W byte.
color_list_class entering(color_list_class c) {
    const bool grey = c.R == c.G && c.G == c.B;
    // A grey colour (R = G = B) enters the white layer at its own level: (80, 80, 80, 0) gives W
    // 80.
    return {c.R, c.G, c.B, grey ? c.R : c.W};
}

// The moving bytes of one layer over the kept bytes of the stored frame.
color_list_class combine(color_list_class moving, const std::uint8_t* stored, channel_layer layer) {
    if (layer == channel_layer::rgb) {
        return {moving.R, moving.G, moving.B, stored[3]};
    }
    // Every layer other than rgb moves W; the y layer never reaches here because move_colours
    // refuses it first.
    return {stored[0], stored[1], stored[2], moving.W};
}

std::vector<color_list_class> shifted(const effect_canvas& canvas, color_list_class colour,
                                      move_direction direction, channel_layer layer,
                                      std::vector<std::uint8_t>& frame) {
    const offset from = kFrom[std::size_t(direction)];
    const color_list_class entry = entering(colour);
    // The source cell's index offset: on a 4-column canvas it is 1 for left and 4 for up.
    const std::ptrdiff_t src_step = std::ptrdiff_t(from.dr) * canvas.cols + from.dc;
    std::vector<color_list_class> next(canvas.cells.size());
    for (int r = 0; r < canvas.rows; ++r) {
        for (int c = 0; c < canvas.cols; ++c) {
            const std::size_t i = std::size_t(r) * std::size_t(canvas.cols) + std::size_t(c);
            const int sr = r + from.dr;
            const int sc = c + from.dc;
            const bool inside = sr >= 0 && sc >= 0 && sr < canvas.rows && sc < canvas.cols;
            // Reads the old canvas, not next, so each cell moves exactly one step.
            const color_list_class& src =
                inside ? canvas.cells[std::size_t(std::ptrdiff_t(i) + src_step)] : entry;
            std::uint8_t* cell = frame.data() + i * frame_grid::kCellBytes;
            // combine reads the stored bytes before they are overwritten, and next keeps the kept
            // layer too, so the canvas follows the frame.
            const color_list_class moved = combine(src, cell, layer);
            next[i] = moved;
            cell[0] = moved.R;
            cell[1] = moved.G;
            cell[2] = moved.B;
            cell[3] = moved.W;
        }
    }
    return next;
}

}  // namespace

effect_canvas effect_canvas::of(const lamp_grid& grid) {
    effect_canvas canvas{grid.rows(), grid.cols(), {}};
    canvas.cells.reserve(grid.cells().size());
    for (const auto& cell : grid.cells()) {
        canvas.cells.push_back(cell.dis_clor);
    }
    return canvas;
}

std::vector<std::uint8_t> effect_canvas::frame_bytes() const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(cells.size() * frame_grid::kCellBytes);
    for (const auto& c : cells) {
        bytes.insert(bytes.end(), {c.R, c.G, c.B, c.W});
    }
    return bytes;
}

bool move_colours(effect_canvas& canvas, color_list_class colour, move_direction direction,
                  capture_run& run) {
    const frame_target& target = run.target();
    check_target(target, canvas.rows, canvas.cols);
    const std::optional<capture_plan> plan = plan_capture(*target.counters, target.list_RGBWY_p);
    // Both refusals come before run.file(), so no file is opened and the frame undo survives.
    if (!plan || plan->layer == channel_layer::y) {
        return false;
    }
    const file_handle& file = run.file();
    // Zero-filled, so an appended frame has 0 in the layer that does not move.
    std::vector<std::uint8_t> frame(target.grid.frame_bytes(), 0);
    if (plan->merge) {
        read_frame(file, target.grid, plan->frame, frame);
    }
    std::vector<color_list_class> next = shifted(canvas, colour, direction, plan->layer, frame);
    write_frame(file, target.grid, plan->frame, frame);
    canvas.cells = std::move(next);
    run.count(*plan);
    return true;
}

bool move_colours(effect_canvas& canvas, color_list_class colour, move_direction direction,
                  const frame_target& target) {
    capture_run run(target);
    const bool stored = move_colours(canvas, colour, direction, run);
    run.finish();
    return stored;
}

}  // namespace pixora
