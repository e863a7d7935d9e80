// Lamp grids for the preview tests: a grid of a given shape with a preview
// geometry, and the lamp positions computed for it.
#pragma once

#include "layout/lamp_grid.h"
#include "layout/tp_data.h"

namespace pixora::test {

// cir_size 2 and jiange 3 (pitch 7) as every project has them.
inline z_canvas_class preview_canvas(int rows, int cols, double zoom, point_f left_top, float width,
                                     float height) {
    z_canvas_class c;
    c.h = rows;
    c.w = cols;
    c.suofang = zoom;
    c.left_top = left_top;
    c.w_width = width;
    c.w_height = height;
    TP_data d;
    d.set_canvas(c);
    return d.get_canvas();
}

// A grid sized for `c` whose cells sit where `c` puts them.
inline void size_grid(lamp_grid& grid, const z_canvas_class& c) {
    grid.set_p_zcanvas(c);
    grid.set_bakdot();
    grid.set_p_zcanvas(c);  // set_bakdot centres; keep the chosen offset
    grid.place_cells();
}

}  // namespace pixora::test
