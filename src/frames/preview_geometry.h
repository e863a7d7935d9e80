// The lamp grid is shared by the design canvas and the preview, each with its
// own geometry. Drawing the preview needs only the preview geometry; the
// grid's own operations that work in surface pixels (hit tests, zoom about a
// point) need it in the grid. While a scope lives, the grid carries the
// preview's geometry and the lamp positions computed for it; when it ends,
// the geometry that was in force before and the positions for it come back,
// so that the design canvas never sees the preview's zoom or offset.
#pragma once

#include "layout/lamp_grid.h"
#include "layout/tp_data.h"

namespace pixora {

// The preview geometry (preview_surface) with its rows and columns brought to the
// grid's own and its drawn size recomputed: the working copy hy_mian_canvas.
z_canvas_class preview_geometry(const lamp_grid& grid, TP_data& preview);

class preview_geometry_scope {
  public:
    // Puts preview_geometry() into the grid and recomputes the lamp
    // positions (place_cells).
    preview_geometry_scope(lamp_grid& grid, TP_data& preview);
    ~preview_geometry_scope();
    preview_geometry_scope(const preview_geometry_scope&) = delete;
    preview_geometry_scope& operator=(const preview_geometry_scope&) = delete;

    // The working copy of the preview geometry (hy_mian_canvas).
    const z_canvas_class& canvas() const { return canvas_; }
    lamp_grid& grid() { return grid_; }

  private:
    lamp_grid& grid_;
    z_canvas_class outer_;
    z_canvas_class canvas_;
};

}  // namespace pixora
