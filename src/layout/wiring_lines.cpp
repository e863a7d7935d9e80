/*
 * Draws the lines joining consecutive lamps of each controller port. gather turns the lamp pairs
 * into segments and reruns only when the key of grid size and controller revisions changes. A
 * segment between neighbouring cells is indexed by its start cell in near_at_, at most one per
 * cell, and the rest go to others_. collect_visible takes the indexed segments whose start cell
 * lies near the surface plus all of others_, and draw paints them in the order they were gathered.
 */
#include "layout/wiring_lines.h"

#include <algorithm>
#include <cstdlib>

#include "layout/geometry.h"

namespace pixora {

namespace {

bool neighbours(const z_back_array_class& a, const z_back_array_class& b) {
    // A cell also counts as its own neighbour.
    return std::abs(a.dot_true.h - b.dot_true.h) <= 1 && std::abs(a.dot_true.w - b.dot_true.w) <= 1;
}

}  // namespace

std::vector<std::uint64_t> wiring_lines::key_of(const lamp_grid& grid,
                                                const controller_list& controllers) const {
    // The grid size is part of the key because near_at_ is sized and indexed by the grid's cells.
    std::vector<std::uint64_t> key{static_cast<std::uint64_t>(grid.rows()),
                                   static_cast<std::uint64_t>(grid.cols())};
    for (const auto& c : controllers) {
        key.push_back(c->revision());
    }
    return key;
}

void wiring_lines::add(const lamp_grid& grid, const z_back_array_class& a,
                       const z_back_array_class& b) {
    const auto cell_of = [&](const z_back_array_class& r) {
        // Uses the same row-major index as the grid's cells; gather only passes ends that lie
        // inside the grid.
        return static_cast<std::int32_t>(r.dot_true.h * grid.cols() + r.dot_true.w);
    };
    const segment s{cell_of(a), cell_of(b), gathered_count_++, a.dotcolor,
                    a.sel_bool || b.sel_bool};
    // A second neighbour segment from the same start cell goes to others_, so it is drawn at every
    // scroll.
    if (neighbours(a, b) && near_at_[s.from] < 0) {
        near_at_[s.from] = static_cast<std::int32_t>(near_.size());
        near_.push_back(s);
    } else {
        others_.push_back(s);
    }
}

void wiring_lines::gather(const lamp_grid& grid, const controller_list& controllers) {
    near_at_.assign(grid.cells().size(), -1);
    near_.clear();
    others_.clear();
    gathered_count_ = 0;
    for (const auto& ctl : controllers) {
        for (int p = 0; p < ctl->get_port_n(); ++p) {
            const auto& lamps = ctl->port(p);
            // Pairs stop at the port's assigned count or its slot count, whichever is smaller.
            const int count = std::min<int>(ctl->get_port_reality_count(p), lamps.size());
            for (int l = 0; l + 1 < count; ++l) {
                const auto& a = lamps[l];
                const auto& b = lamps[l + 1];
                if (a.has_cir && b.has_cir && grid.contains(a.dot_true.h, a.dot_true.w) &&
                    grid.contains(b.dot_true.h, b.dot_true.w)) {
                    add(grid, a, b);
                }
            }
        }
    }
}

void wiring_lines::collect_visible(const lamp_grid& grid) {
    visible_.clear();
    const auto& c = grid.get_p_zcanvas();
    // A segment between neighbouring cells spans at most one step; when one
    // of its ends lies more than a step outside the surface, all of it does.
    std::pair<int, int> rows{0, grid.rows()};
    std::pair<int, int> cols{0, grid.cols()};
    // Only zoom steps narrow the range; fit and unit mode scan every cell. With pitch 7 and zoom 2
    // the step is 14 and the margin reaches 16 pixels beyond each surface edge.
    if (c.suofang > 0) {
        const double step = c.pitch() * c.suofang;
        const double margin = step + 2;
        rows = indices_within(c.left_top.y, step, -margin, c.w_height + margin, grid.rows());
        cols = indices_within(c.left_top.x, step, -margin, c.w_width + margin, grid.cols());
    }
    for (int i = rows.first; i < rows.second; ++i) {
        const std::int32_t* row = near_at_.data() + static_cast<std::size_t>(i) * grid.cols();
        for (int j = cols.first; j < cols.second; ++j) {
            if (row[j] >= 0) {
                visible_.push_back(&near_[row[j]]);
            }
        }
    }
    for (const segment& s : others_) {
        visible_.push_back(&s);
    }
    // Neighbour and other segments are collected apart, so sorting by order restores the gathering
    // sequence and later segments paint over earlier ones.
    std::sort(visible_.begin(), visible_.end(),
              [](const segment* a, const segment* b) { return a->order < b->order; });
}

void wiring_lines::draw(const lamp_grid& grid, const controller_list& controllers,
                        const bitmap_view& bmp, int hint_a, int hint_b) {
    auto key = key_of(grid, controllers);
    if (!gathered_ || key != key_) {
        gather(grid, controllers);
        key_ = std::move(key);
        gathered_ = true;
    }
    collect_visible(grid);
    const auto& cells = grid.cells();
    const auto& lt = grid.get_p_zcanvas().left_top;
    const auto position = [&](std::int32_t k) {
        const point_f d = cells[k].dot;
        return point_i{static_cast<int>(d.x + lt.x), static_cast<int>(d.y + lt.y)};
    };
    // With both hints -1, selected segments are drawn white; any other hint leaves them out.
    const bool white_selected = hint_a == -1 && hint_b == -1;
    for (const segment* s : visible_) {
        if (s->selected && !white_selected) {
            continue;
        }
        const point_i pa = position(s->from);
        const point_i pb = position(s->to);
        // A segment wholly beside the bitmap draws nothing: skip it without
        // walking its pixels.
        if (std::max(pa.x, pb.x) < 0 || std::max(pa.y, pb.y) < 0 ||
            std::min(pa.x, pb.x) >= bmp.width() || std::min(pa.y, pb.y) >= bmp.height()) {
            continue;
        }
        grid.DrawLine(bmp, pa, pb, s->selected ? make_argb(255, 255, 255) : s->colour);
    }
}

}  // namespace pixora
