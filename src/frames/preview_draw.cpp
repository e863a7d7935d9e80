/*
 * Draws a lamp grid's preview onto a bitmap. hy_play paints each cell's play colour as a filled
 * square, or as one pixel at zoom 0. hy_dis_lines draws the lines between cells, or only an
 * outline below zoom 1. Cell centres are cell_position offset by the viewport's left_top, and
 * every fill is clipped to the surface's clip box. Layer 0 shows the R, G and B channels, and any
 * other layer shows W as grey.
 */
#include "frames/preview_draw.h"

#include <algorithm>
#include <vector>

#include "layout/geometry.h"
#include "layout/line_draw.h"

namespace pixora {

namespace {

// Truncation toward zero, kept inside int range whatever a damaged or
// far-panned geometry holds.
int to_px(double v) {
    // Clamping before the cast matters because converting a double outside int range to int is
    // undefined behaviour.
    return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

// The lines here are all horizontal or vertical: those are filled as clipped
// spans, which is what the per-pixel clipped line gives, only faster.
void clipped_line(const bitmap_view& bmp, point_i a, point_i b, argb colour, const clip_box& clip) {
    // Only a line that is neither horizontal nor vertical takes the general per-pixel path.
    if (a.x != b.x && a.y != b.y) {
        draw_line(bmp, a, b, colour, clip);
        return;
    }
    // The span is cut to the clip box: a line from x 5 to 900 on a clip of 0 to 799 fills 5 to
    // 799.
    const int x0 = std::max(std::min(a.x, b.x), clip.x0);
    const int x1 = std::min(std::max(a.x, b.x), clip.x1);
    const int y0 = std::max(std::min(a.y, b.y), clip.y0);
    const int y1 = std::min(std::max(a.y, b.y), clip.y1);
    if (x0 <= x1 && y0 <= y1) {
        bmp.fill_rect(x0, y0, x1, y1, colour);
    }
}

// Half the side of a drawn cell including half the gap: cir_size * z + E.
double half_cell(const z_canvas_class& vp) {
    // E is jiange times the zoom truncated to whole pixels, halved with integer division. jiange 3
    // and suofang 2.5 give (3 * 2) / 2 = 3, and with cir_size 4 the result is 10 + 3 = 13.
    const int e = (vp.jiange * to_px(vp.suofang)) / 2;
    return vp.cir_size * vp.suofang + e;
}

}  // namespace

point_f preview_centre(const z_canvas_class& vp, int row, int col) {
    const point_f d = cell_position(vp, row, col);
    return {vp.left_top.x + d.x, vp.left_top.y + d.y};
}

argb preview_lamp_colour(const color_list_class& c, int layer) {
    // Layer 0 draws R, G and B. Every other layer draws W in all three channels.
    return layer == 0 ? make_argb(c.R, c.G, c.B) : make_argb(c.W, c.W, c.W);
}

void hy_play(const lamp_grid& grid, const bitmap_view& bmp, const z_canvas_class& vp, int layer) {
    const double z = vp.suofang;
    const double half = half_cell(vp);
    // This is the square's height in pixels, one less than a pitch at this zoom. A value of 0 or
    // less draws nothing, except at zoom 0.
    const int lines = to_px(z * vp.pitch()) - 1;
    const clip_box clip = surface_clip(vp);
    // A centre counts as on the surface when its truncated value lies between 0 and limit, both
    // included.
    const auto on_surface = [](double v, float limit) {
        return to_px(v) >= 0 && to_px(v) <= limit;
    };
    // Rows and columns are regular: a column's x is the same in every row,
    // and a row off the surface is skipped whole without touching its cells.
    std::vector<double> xs(static_cast<std::size_t>(grid.cols()));
    for (int c = 0; c < grid.cols(); ++c) {
        xs[c] = preview_centre(vp, 0, c).x;
    }
    for (int r = 0; r < grid.rows(); ++r) {
        const double y = preview_centre(vp, r, 0).y;
        if (!on_surface(y, vp.w_height)) {
            continue;
        }
        // row[c] relies on a row's cells lying side by side from column 0.
        const z_back_array_class* row = &grid.get_arrayback_dot(r, 0);
        for (int c = 0; c < grid.cols(); ++c) {
            const double x = xs[c];
            if (!on_surface(x, vp.w_width)) {
                continue;
            }
            const argb colour = preview_lamp_colour(row[c].dis_clor, layer);
            // At zoom 0 each cell is one pixel at left_top plus (c, r), not at its computed
            // centre.
            if (z == 0) {
                bmp.set(to_px(double{vp.left_top.x} + c), to_px(double{vp.left_top.y} + r), colour);
            } else if (lines > 0) {
                const int top = to_px(y - half);
                bmp.fill_rect(std::max(to_px(x - half) + 1, clip.x0), std::max(top + 1, clip.y0),
                              std::min(to_px(x + half), clip.x1), std::min(top + lines, clip.y1),
                              colour);
            }
        }
    }
}

void hy_dis_lines(const lamp_grid& grid, const bitmap_view& bmp, argb colour,
                  const z_canvas_class& vp) {
    const int rows = grid.rows();
    const int cols = grid.cols();
    if (rows == 0 || cols == 0) {
        return;
    }
    const auto at = [&vp](int r, int c) { return preview_centre(vp, r, c); };
    const clip_box clip = surface_clip(vp);
    const auto line = [&](double x0, double y0, double x1, double y1) {
        clipped_line(bmp, {to_px(x0), to_px(y0)}, {to_px(x1), to_px(y1)}, colour, clip);
    };
    // Below zoom 1 only a rectangle one pixel outside the outermost centres is drawn.
    if (vp.suofang < 1) {
        const point_f a = at(0, 0);
        const point_f b = at(rows - 1, cols - 1);
        const int x0 = to_px(a.x) - 1;
        const int y0 = to_px(a.y) - 1;
        const int x1 = to_px(b.x) + 1;
        const int y1 = to_px(b.y) + 1;
        line(x0, y0, x1, y0);
        line(x0, y1, x1, y1);
        line(x0, y0, x0, y1);
        line(x1, y0, x1, y1);
        return;
    }
    // Row lines run along the top edge of each row's cells at y - s. The bottom of the last row is
    // drawn after the loop.
    const double s = half_cell(vp);
    for (int r = 0; r < rows; ++r) {
        const point_f a = at(r, 0);
        const point_f b = at(r, cols - 1);
        line(a.x - s, a.y - s, b.x + s, b.y - s);
    }
    const point_f bl = at(rows - 1, 0);
    const point_f br = at(rows - 1, cols - 1);
    line(bl.x - s, bl.y + s, br.x + s, br.y + s);
    // Column lines run along the left edge of each column at x - s, from the top edge to the
    // bottom edge.
    for (int c = 0; c < cols; ++c) {
        const point_f a = at(0, c);
        const point_f b = at(rows - 1, c);
        line(a.x - s, a.y - s, b.x - s, b.y + s);
    }
    const point_f tr = at(0, cols - 1);
    // Closes the right edge of the last column, which no column line covers.
    line(tr.x + s, tr.y - s, br.x + s, br.y + s);
}

}  // namespace pixora
