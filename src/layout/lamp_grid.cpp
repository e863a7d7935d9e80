/*
 * Holds the lamp grid as a row-major vector of cell records, with bounds-checked access, resizing,
 * a full rebuild, hit tests and zoom about a point. set_item and cell check the position, clear
 * the cached placement and note the old record before writing. Hit tests read centres from the
 * cells' dot fields and add the canvas's left_top scroll. Columns take their centres from row 0
 * and rows from column 0, so the tests depend on the positions the last rebuild or placement
 * stored.
 */
#include "layout/lamp_grid.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "layout/geometry.h"

namespace pixora {

namespace {

double frac(double v) {
    // Keeps the sign of v: frac(2.5) is 0.5 and frac(-2.3) is -0.3.
    return v - std::trunc(v);
}

// One axis of a hit test: the first index whose centre lies within the tolerance.
template <typename Centre, typename Match>
std::int64_t first_match(int count, Centre centre, Match match) {
    for (int i = 0; i < count; ++i) {
        if (match(centre(i))) {
            return i;
        }
    }
    return -1;
}

}  // namespace

std::size_t lamp_grid::index(std::int64_t row, std::int64_t col) const {
    // No bounds check here; every caller runs check first.
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(col);
}

void lamp_grid::check(std::int64_t row, std::int64_t col) const {
    if (!contains(row, col)) {
        throw std::out_of_range("grid cell (" + std::to_string(row) + ", " + std::to_string(col) +
                                ") outside a " + std::to_string(rows_) + " x " +
                                std::to_string(cols_) + " grid");
    }
}

void lamp_grid::set_item(std::int64_t row, std::int64_t col, const z_back_array_class& c) {
    // Checking first means a bad position throws before anything is noted or invalidated.
    // note_change has to come before the write, so that the record kept for changed_cells is the
    // old one.
    check(row, col);
    forget_placement();
    note_change(index(row, col));
    cells_[index(row, col)] = c;
}

const z_back_array_class& lamp_grid::get_arrayback_dot(std::int64_t row, std::int64_t col) const {
    check(row, col);
    return cells_[index(row, col)];
}

z_back_array_class& lamp_grid::cell(std::int64_t row, std::int64_t col) {
    // Handing out a mutable reference counts as an edit whether or not the caller writes through
    // it.
    check(row, col);
    forget_placement();
    note_change(index(row, col));
    return cells_[index(row, col)];
}

z_back_array_class& lamp_grid::view_cell(std::int64_t row, std::int64_t col) {
    // Neither noted nor invalidating the placement, so changed_cells and place_cells do not see
    // writes through it.
    check(row, col);
    return cells_[index(row, col)];
}

void lamp_grid::set_bakdot() {
    const int rows = p_zcanvas.h;
    const int cols = p_zcanvas.w;
    // The product is formed in 64 bits so it cannot overflow int. For example, 5000 x 5000 is 25
    // million cells and throws, as does any negative side.
    if (rows < 0 || cols < 0 || std::int64_t{rows} * cols > kMaxGridCells) {
        throw grid_too_large("A grid of " + std::to_string(rows) + " x " + std::to_string(cols) +
                             " cells is larger than Pixora can hold (" +
                             std::to_string(kMaxGridCells) + " cells)");
    }
    note_whole_change();
    std::vector<z_back_array_class> fresh(static_cast<std::size_t>(rows) * cols,
                                          z_back_array_class{});
    // Copies the overlap of the old and new sizes. fresh is indexed with the new width while
    // index() still uses the old cols_, which is why rows_ and cols_ change only afterwards.
    // set_bakdot_ele then resets positions, colour, level and address, so only cir_count,
    // dis_clor, sel_bool and has_cir survive from the copy.
    for (int i = 0; i < std::min(rows, rows_); ++i) {
        for (int j = 0; j < std::min(cols, cols_); ++j) {
            fresh[static_cast<std::size_t>(i) * cols + j] = cells_[index(i, j)];
        }
    }
    cells_ = std::move(fresh);
    rows_ = rows;
    cols_ = cols;
    set_jiuzhong(surface_centre(p_zcanvas));
    set_bakdot_ele();
}

void lamp_grid::set_jiuzhong(point_i centre) {
    p_zcanvas.left_top = centred_left_top(p_zcanvas, centre);
}

void lamp_grid::set_bakdot_ele() {
    forget_placement();
    note_whole_change();
    const auto& c = p_zcanvas;
    const float cs = static_cast<float>(c.cir_size);
    // Puts every cell at its normal-zoom position whatever the mode, coloured white with zero
    // alpha, at level 0, flagged Invalid and without an address. display uses the same cir_size
    // margin from the surface edges as normal-zoom placement, but decides it per cell.
    for (int i = 0; i < rows_; ++i) {
        for (int j = 0; j < cols_; ++j) {
            auto& cell = cells_[index(i, j)];
            cell.dot = cell_position_normal(c, i, j);
            cell.dot_true = {i, j};
            cell.dotcolor = make_argb(255, 255, 255, 0);
            cell.level = 0;
            cell.Invalid = true;
            cell.t_array_num = {-1, -1, -1};
            const float x = c.left_top.x + cell.dot.x;
            const float y = c.left_top.y + cell.dot.y;
            cell.display = cs <= x && x <= c.w_width - cs && cs <= y && y <= c.w_height - cs;
        }
    }
}

mouse_infoClass lamp_grid::nearest_within(point_i p, double reach, double row_tol,
                                          double col_tol) const {
    const auto& c = p_zcanvas;
    const double lx = c.left_top.x;
    const double ly = c.left_top.y;
    const auto col_x = [&](int j) { return double{cells_[index(0, j)].dot.x}; };
    const auto row_y = [&](int i) { return double{cells_[index(i, 0)].dot.y}; };
    // A pointer counts on an axis from `reach` before the origin up to can_h or can_w past it;
    // outside that range the axis reports -1.
    const bool in_y = p.y >= ly - reach && p.y < ly + c.can_h;
    const bool in_x = p.x >= lx - reach && p.x < lx + c.can_w;
    // Rows need the pointer strictly inside the tolerance, columns allow its edge.
    const auto near_row = [&](double d) { return std::abs(p.y - ly - d) < row_tol; };
    const auto near_col = [&](double d) { return std::abs(p.x - lx - d) <= col_tol; };
    return {in_y ? first_match(rows_, row_y, near_row) : -1,
            in_x ? first_match(cols_, col_x, near_col) : -1};
}

mouse_infoClass lamp_grid::get_mouse_info(point_i p) const {
    if (rows_ == 0 || cols_ == 0) {
        return {};
    }
    const auto& c = p_zcanvas;
    const double s = c.suofang;
    // Unit mode draws one pixel a lamp like fit mode; its zoom-scaled
    // tolerance would be 0 and no row could ever match, so it takes the lamp
    // within half a pixel on both axes.
    if (s <= 0) {
        return nearest_within(p, 0, 1.0, s < 0 ? 1.0 : 0.5);
    }
    // With cir_size 2, jiange 3 and zoom 2, the tolerance is (2 + 3) * 2 = 10 pixels on each axis
    // and the reach before the origin is 2 * 2 * 2 + 3 = 11.
    const double tol = (c.cir_size + c.jiange) * s;
    return nearest_within(p, 2.0 * c.cir_size * s + c.jiange, tol, tol);
}

mouse_infoClass lamp_grid::get_mouse_info_set(point_i p) const {
    if (rows_ == 0 || cols_ == 0) {
        return {};
    }
    const auto& c = p_zcanvas;
    const double s = c.suofang;
    // Narrower than get_mouse_info: only the lamp's own size counts, so with cir_size 2 and zoom 2
    // the pointer must be within 4 pixels of a centre.
    const double tol = c.cir_size * s;
    return nearest_within(p, 2.0 * c.cir_size * s + c.jiange, tol, tol);
}

mouse_infoClass lamp_grid::get_select_mouse_info(point_i p) const {
    if (rows_ == 0 || cols_ == 0) {
        return {};
    }
    const double lx = p_zcanvas.left_top.x;
    const double ly = p_zcanvas.left_top.y;
    // Boundary index along one axis: 0 before the first centre, count at or
    // beyond the last, else one past the centre at or before the pointer.
    const auto boundary = [](double v, double origin, int count, auto centre, bool strict) {
        if (v < origin) {
            return std::int64_t{0};
        }
        // Example with origin 100 and centres 0, 7, 14: v 95 gives 0, v 108 lies in [7, 14) and
        // gives 2, and v 114 or more gives 3. Rows pass strict, so a pointer exactly on the row
        // origin gives -1.
        if (v >= origin + centre(count - 1)) {
            return std::int64_t{count};
        }
        if (strict && !(v > origin)) {
            return std::int64_t{-1};
        }
        for (int j = 0; j + 1 < count; ++j) {
            if (centre(j) <= v - origin && v - origin < centre(j + 1)) {
                return std::int64_t{j} + 1;
            }
        }
        return std::int64_t{-1};
    };
    const auto col_x = [&](int j) { return double{cells_[index(0, j)].dot.x}; };
    const auto row_y = [&](int i) { return double{cells_[index(i, 0)].dot.y}; };
    return {boundary(p.y, ly, rows_, row_y, true), boundary(p.x, lx, cols_, col_x, false)};
}

point_i lamp_grid::set_suof_toplP(point_i p, double z) {
    auto& c = p_zcanvas;
    const double s = c.suofang;
    const double dx = p.x - c.left_top.x;
    const double dy = p.y - c.left_top.y;
    // Fit and unit mode put one lamp on each pixel, so the pixel offset is the cell itself, and
    // the scroll moves only by the truncated tenths of its fractional part.
    if (s == 0 || s == -1) {
        m_info = {static_cast<std::int64_t>(dy), static_cast<std::int64_t>(dx)};
        c.left_top.x += static_cast<float>(std::trunc(10 * frac(dx)));
        c.left_top.y += static_cast<float>(std::trunc(10 * frac(dy)));
    } else {
        // Example: pitch 7 and zoom 2 give a 14-pixel step. dx 35 gives cx 2.5, which is column 2,
        // and ax = 2 * 7 + 5 = 19, so zooming to 3 moves left_top.x left by 19 * (3 - 2) = 19.
        const double step = c.pitch() * s;
        const double cx = dx / step;
        const double cy = dy / step;
        m_info = {static_cast<std::int64_t>(cy), static_cast<std::int64_t>(cx)};
        const double ax = std::trunc(cx) * c.pitch() + std::trunc(10 * frac(cx));
        const double ay = std::trunc(cy) * c.pitch() + std::trunc(10 * frac(cy));
        c.left_top.x -= static_cast<float>(ax * (z - s));
        c.left_top.y -= static_cast<float>(ay * (z - s));
    }
    // Stores the zoom in force before this call, not z.
    old_suofang = s;
    return {static_cast<int>(c.left_top.x), static_cast<int>(c.left_top.y)};
}

}  // namespace pixora
