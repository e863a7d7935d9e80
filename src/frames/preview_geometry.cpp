#include "frames/preview_geometry.h"

namespace pixora {

z_canvas_class preview_geometry(const lamp_grid& grid, TP_data& preview) {
    z_canvas_class c = preview.get_canvas();
    // A project reset or import resizes the grid through the design canvas;
    // the preview follows it rather than walking off the grid's ends.
    if (c.h != grid.rows() || c.w != grid.cols()) {
        c.h = grid.rows();
        c.w = grid.cols();
        preview.set_canvas(c);
    }
    return preview.get_canvas();
}

preview_geometry_scope::preview_geometry_scope(lamp_grid& grid, TP_data& preview)
    : grid_(grid), outer_(grid.get_p_zcanvas()), canvas_(preview_geometry(grid, preview)) {
    grid_.set_p_zcanvas(canvas_);
    grid_.place_cells();
}

preview_geometry_scope::~preview_geometry_scope() {
    grid_.set_p_zcanvas(outer_);
    grid_.place_cells();
}

}  // namespace pixora
