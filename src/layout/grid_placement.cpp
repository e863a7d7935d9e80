/*
 * Works out which grid rows and columns the canvas shows and positions the cells for the current
 * zoom and scroll. place_cells compares the canvas, with its scroll zeroed, against the one stored
 * in placed_. A change of shape, or a placement marked invalid, repositions every cell through
 * place_all_cells. A pure scroll keeps the positions, and update_display rewrites only the display
 * flags whose row or column flag changed. set_item, cell and set_bakdot_ele clear placed_.valid,
 * so the next call after them rebuilds everything.
 */
#include <cmath>

#include "layout/geometry.h"
#include "layout/lamp_grid.h"

namespace pixora {

namespace {

// One axis of the display test: lamps whose centre keeps the lamp's size
// from the surface's edges (normal zoom), or that fit on the surface at all
// (fit mode). `offset` is the scroll, `centre(k)` the k-th centre before it.
template <typename Centre>
std::vector<std::uint8_t> shown_on_axis(const z_canvas_class& c, int count, float offset,
                                        float other_offset, float extent, Centre centre) {
    std::vector<std::uint8_t> shown(static_cast<std::size_t>(count));
    const float cs = static_cast<float>(c.cir_size);
    for (int k = 0; k < count; ++k) {
        // In normal zoom a centre counts when cir_size <= v <= extent - cir_size, so with cir_size
        // 2 and extent 100 a centre at 98 is shown and one at 99 is not. Fit mode uses k itself as
        // the pixel position and hides the whole axis once either offset is negative.
        if (c.fit_mode()) {
            shown[k] = !(offset < 0 || other_offset < 0 || offset + k > extent);
        } else {
            const float v = offset + centre(k);
            shown[k] = !(cs > v || v > extent - cs);
        }
    }
    return shown;
}

}  // namespace

std::vector<std::uint8_t> lamp_grid::shown_rows() const {
    const auto& c = p_zcanvas;
    return shown_on_axis(c, rows_, c.left_top.y, c.left_top.x, c.w_height,
                         [&](int i) { return cell_position_normal(c, i, 0).y; });
}

std::vector<std::uint8_t> lamp_grid::shown_cols() const {
    const auto& c = p_zcanvas;
    return shown_on_axis(c, cols_, c.left_top.x, c.left_top.y, c.w_width,
                         [&](int j) { return cell_position_normal(c, 0, j).x; });
}

void lamp_grid::place_all_cells() {
    const auto& c = p_zcanvas;
    for (int i = 0; i < rows_; ++i) {
        for (int j = 0; j < cols_; ++j) {
            auto& cell = cells_[index(i, j)];
            cell.dot_true = {i, j};
            cell.dot = c.fit_mode()    ? cell_position(c, i, j)
                       : c.unit_mode() ? point_f{static_cast<float>(j), static_cast<float>(i)}
                                       : cell_position_normal(c, i, j);
        }
    }
}

void lamp_grid::update_display(const std::vector<std::uint8_t>& rows,
                               const std::vector<std::uint8_t>& cols) {
    const bool all = !placed_.valid;
    std::vector<int> changed_cols;
    for (int j = 0; j < cols_; ++j) {
        if (all || cols[j] != placed_.cols[j]) {
            changed_cols.push_back(j);
        }
    }
    for (int i = 0; i < rows_; ++i) {
        if (all || rows[i] != placed_.rows[i]) {
            for (int j = 0; j < cols_; ++j) {
                cells_[index(i, j)].display = rows[i] && cols[j];
            }
        } else if (rows[i]) {
            for (const int j : changed_cols) {
                cells_[index(i, j)].display = cols[j];
            }
        }
    }
}

void lamp_grid::place_cells() {
    z_canvas_class shape = p_zcanvas;
    shape.left_top = {};
    auto rows = shown_rows();
    auto cols = shown_cols();
    // The size checks let update_display index placed_.rows and placed_.cols by the current row
    // and column.
    const bool same_shape = placed_.valid && placed_.shape == shape &&
                            placed_.rows.size() == rows.size() &&
                            placed_.cols.size() == cols.size();
    if (!same_shape) {
        placed_.valid = false;
        place_all_cells();
    }
    update_display(rows, cols);
    placed_ = {true, shape, std::move(rows), std::move(cols)};
}

}  // namespace pixora
