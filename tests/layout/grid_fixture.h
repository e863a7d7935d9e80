// Grids placed on a surface of a given size and zoom, as the canvases make them.
#pragma once

#include "layout/geometry.h"
#include "layout/lamp_grid.h"

namespace pixora::test {

inline z_canvas_class surface(int rows, int cols, double zoom = 1, float width = 800,
                              float height = 600) {
    z_canvas_class c;
    c.h = rows;
    c.w = cols;
    c.suofang = zoom;
    c.w_width = width;
    c.w_height = height;
    update_drawn_size(c);
    return c;
}

inline lamp_grid grid(int rows, int cols, double zoom = 1, float width = 800, float height = 600) {
    lamp_grid g;
    g.set_p_zcanvas(surface(rows, cols, zoom, width, height));
    g.set_bakdot();
    return g;
}

// Scrolls (and optionally zooms) the placed grid as a pan or zoom step does.
inline void place(lamp_grid& g, point_f left_top, double zoom) {
    auto c = g.get_p_zcanvas();
    c.suofang = zoom;
    update_drawn_size(c);
    c.left_top = left_top;
    g.set_p_zcanvas(c);
    g.place_cells();
}

}  // namespace pixora::test
