#include <cmath>

#include "layout/Tp_back_dot.h"

namespace pixora {

namespace {
constexpr argb kSelectedOutline = make_argb(255, 255, 255, 255);
}

void Tp_back_dot::DrawLine(const bitmap_view& bmp, point_i a, point_i b, argb colour) const {
    draw_line(bmp, a, b, colour, surface_clip(p_zcanvas));
}

void Tp_back_dot::draw_square(const bitmap_view& bmp, point_f centre, argb colour) const {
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

void Tp_back_dot::display_bakdot(const bitmap_view& bmp, argb colour, int operat_type) const {
    const auto& c = p_zcanvas;
    for (const auto& cell : cells_) {
        if (!cell.display) {
            continue;
        }
        const point_f centre{c.left_top.x + cell.dot.x, c.left_top.y + cell.dot.y};
        if (cell.has_cir && !cell.sel_bool) {
            draw_square(bmp, centre, cell.dotcolor);
        } else if (cell.has_cir && operat_type == 0) {
            draw_square(bmp, centre, kSelectedOutline);
        } else {
            const int x = static_cast<int>(centre.x);
            const int y = static_cast<int>(std::trunc(cell.dot.y) + c.left_top.y);
            if (x >= 0 && y >= 0 && x <= c.w_width && y <= c.w_height) {
                bmp.set(x, y, colour);
            }
        }
    }
}

}  // namespace pixora
