/*
 * Draws the lamp grid onto a bitmap using the canvas state in p_zcanvas. display_bakdot picks the
 * rows and columns to visit and calls draw_cell for each. draw_cell draws a square outline for a
 * cell with has_cir: in its dotcolor when unselected, in white when selected and operat_type is 0.
 * In every other case it draws a single pixel in the given colour. Lines are clipped by
 * surface_clip.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "layout/geometry.h"
#include "layout/lamp_grid.h"

namespace pixora {

namespace {
constexpr argb kSelectedOutline = make_argb(255, 255, 255, 255);
}

void lamp_grid::DrawLine(const bitmap_view& bmp, point_i a, point_i b, argb colour) const {
    draw_line(bmp, a, b, colour, surface_clip(p_zcanvas));
}

void lamp_grid::draw_square(const bitmap_view& bmp, point_f centre, argb colour) const {
    // The half side is cir_size times suofang: with 4 and 2, a centre of (100, 50) spans 92 to 108
    // across and 42 to 58 down.
    const double r = p_zcanvas.cir_size * p_zcanvas.suofang;
    const int x0 = static_cast<int>(centre.x - r);
    const int y0 = static_cast<int>(centre.y - r);
    const int x1 = static_cast<int>(centre.x + r);
    const int y1 = static_cast<int>(centre.y + r);
    DrawLine(bmp, {x0, y0}, {x0, y1}, colour);
    DrawLine(bmp, {x0, y0}, {x1, y0}, colour);
    DrawLine(bmp, {x1, y0}, {x1, y1}, colour);
    DrawLine(bmp, {x0, y1}, {x1, y1}, colour);
}

void lamp_grid::display_bakdot(const bitmap_view& bmp, argb colour, int operat_type) const {
    const auto& c = p_zcanvas;
    // At a normal zoom only the cells inside the surface can be displayed;
    // skipping the rest keeps a redraw of a huge grid proportional to the view.
    std::pair<int, int> rows{0, rows_};
    std::pair<int, int> cols{0, cols_};
    // When suofang is not positive, every row and column is visited.
    if (c.suofang > 0) {
        const double step = c.pitch() * c.suofang;
        const double cs = c.cir_size;
        rows = indices_within(c.left_top.y, step, cs, c.w_height - cs, rows_);
        cols = indices_within(c.left_top.x, step, cs, c.w_width - cs, cols_);
    }
    for (int i = rows.first; i < rows.second; ++i) {
        for (int j = cols.first; j < cols.second; ++j) {
            draw_cell(bmp, cells_[index(i, j)], colour, operat_type);
        }
    }
}

void lamp_grid::draw_cell(const bitmap_view& bmp, const z_back_array_class& cell, argb colour,
                          int operat_type) const {
    if (!cell.display) {
        return;
    }
    const auto& c = p_zcanvas;
    const point_f centre{c.left_top.x + cell.dot.x, c.left_top.y + cell.dot.y};
    if (cell.has_cir && !cell.sel_bool) {
        draw_square(bmp, centre, cell.dotcolor);
    } else if (cell.has_cir && operat_type == 0) {
        draw_square(bmp, centre, kSelectedOutline);
    } else {
        // The pixel is set only inside 0..w_width and 0..w_height, both ends included.
        const int x = static_cast<int>(centre.x);
        const int y = static_cast<int>(std::trunc(cell.dot.y) + c.left_top.y);
        if (x >= 0 && y >= 0 && x <= c.w_width && y <= c.w_height) {
            bmp.set(x, y, colour);
        }
    }
}

}  // namespace pixora
