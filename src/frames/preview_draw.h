// Drawing the lamp grid on the preview: every cell as a filled square in its
// play colour, and the grey outline of the grid's rows and columns.
// `viewport` is the preview geometry (hy_mian_canvas): cells are drawn where
// it places them (the positions place_cells would give for it, computed
// here so that the grid's own geometry, the design canvas's, stays as it is)
// and the drawing is clipped to its visible size.
#pragma once

#include "layout/bitmap_view.h"
#include "layout/lamp_grid.h"

namespace pixora {

// Surface position of the centre of cell (row, col) under `viewport`.
point_f preview_centre(const z_canvas_class& viewport, int row, int col);

inline constexpr argb kPreviewClear = 0;  // transparent over the page's black
inline constexpr argb kPreviewOutline = make_argb(127, 127, 127);

// The colour a cell is shown in: its R, G, B in layer 0 (RGB), grey at its W
// level in the other layers; always opaque.
argb preview_lamp_colour(const color_list_class& c, int layer);

// Draws every cell whose centre lies on the surface. Zoom 0 gives one pixel
// per cell at left_top + (column, row); zoom z >= 1 a square of about
// z * (2 * cir_size + jiange) pixels with its top row and left column free.
void hy_play(const lamp_grid& grid, const bitmap_view& bmp, const z_canvas_class& viewport,
             int layer);

// The grey grid outline: one line above every row and left of every column,
// and the bottom and right edges. Below zoom 1 a cell is a single pixel and
// those lines would cover every lamp, so only the frame one pixel outside the
// grid is drawn there.
void hy_dis_lines(const lamp_grid& grid, const bitmap_view& bmp, argb colour,
                  const z_canvas_class& viewport);

}  // namespace pixora
