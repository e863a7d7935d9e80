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
constexpr std::array<offset, 4> kFrom = {{{0, 1}, {0, -1}, {1, 0}, {-1, 0}}};

struct cell_colours {
    color_list_class dis_clor;
    argb dotcolor;
};

// The entering colour as it moves: R, G, B for the colour layer; for the
// white layer a grey colour's level, else its own W byte.
color_list_class entering(color_list_class c) {
    const bool grey = c.R == c.G && c.G == c.B;
    return {c.R, c.G, c.B, grey ? c.R : c.W};
}

// The moving bytes of one layer over the kept bytes of the stored frame.
color_list_class combine(color_list_class moving, const std::uint8_t* stored, channel_layer layer) {
    if (layer == channel_layer::rgb) {
        return {moving.R, moving.G, moving.B, stored[3]};
    }
    return {stored[0], stored[1], stored[2], moving.W};
}

std::vector<cell_colours> shifted(const Tp_back_dot& grid, color_list_class colour,
                                  move_direction direction, channel_layer layer,
                                  std::vector<std::uint8_t>& frame) {
    const offset from = kFrom[std::size_t(direction)];
    const color_list_class entry = entering(colour);
    const argb entry_dot = make_argb(colour.R, colour.G, colour.B);
    const std::vector<z_back_array_class>& cells = grid.cells();
    const std::ptrdiff_t src_step = std::ptrdiff_t(from.dr) * grid.cols() + from.dc;
    std::vector<cell_colours> next(cells.size());
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.cols(); ++c) {
            const std::size_t i = std::size_t(r) * std::size_t(grid.cols()) + std::size_t(c);
            const bool inside = grid.contains(r + from.dr, c + from.dc);
            const z_back_array_class* src =
                inside ? &cells[std::size_t(std::ptrdiff_t(i) + src_step)] : nullptr;
            std::uint8_t* cell = frame.data() + i * frame_grid::kCellBytes;
            const color_list_class moved = combine(src ? src->dis_clor : entry, cell, layer);
            next[i] = {moved, src ? src->dotcolor : entry_dot};
            cell[0] = moved.R;
            cell[1] = moved.G;
            cell[2] = moved.B;
            cell[3] = moved.W;
        }
    }
    return next;
}

void apply(Tp_back_dot& grid, const std::vector<cell_colours>& next) {
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.cols(); ++c) {
            const cell_colours& n =
                next[std::size_t(r) * std::size_t(grid.cols()) + std::size_t(c)];
            z_back_array_class& cell = grid.cell(r, c);
            cell.dis_clor = n.dis_clor;
            cell.dotcolor = n.dotcolor;
        }
    }
}

}  // namespace

bool move_colours(Tp_back_dot& grid, color_list_class colour, move_direction direction,
                  capture_run& run) {
    const frame_target& target = run.target();
    check_target(target, grid.rows(), grid.cols());
    const std::optional<capture_plan> plan = plan_capture(*target.counters, target.list_RGBWY_p);
    if (!plan || plan->layer == channel_layer::y) {
        return false;
    }
    const file_handle& file = run.file();
    std::vector<std::uint8_t> frame(target.grid.frame_bytes(), 0);
    if (plan->merge) {
        read_frame(file, target.grid, plan->frame, frame);
    }
    const std::vector<cell_colours> next = shifted(grid, colour, direction, plan->layer, frame);
    write_frame(file, target.grid, plan->frame, frame);
    apply(grid, next);
    run.count(*plan);
    return true;
}

bool move_colours(Tp_back_dot& grid, color_list_class colour, move_direction direction,
                  const frame_target& target) {
    capture_run run(target);
    const bool stored = move_colours(grid, colour, direction, run);
    run.finish();
    return stored;
}

}  // namespace pixora
