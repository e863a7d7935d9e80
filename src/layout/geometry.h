// The one coordinate system mapping grid cells to surface pixels.
#pragma once

#include <utility>

#include "layout/records.h"

namespace pixora {

// Drawn size of the whole grid (can_w, can_h) for the canvas's zoom mode.
point_i drawn_grid_size(const z_canvas_class& c);

// Recomputes can_h / can_w of the canvas in place.
void update_drawn_size(z_canvas_class& c);

// Centre of cell (row, col) relative to left_top, by zoom mode.
point_f cell_position(const z_canvas_class& c, std::int64_t row, std::int64_t col);

// Centre of cell (row, col) with the normal-zoom formula whatever the zoom
// (the full rebuild uses this one).
point_f cell_position_normal(const z_canvas_class& c, std::int64_t row, std::int64_t col);

// left_top that centres the drawn grid on the given surface point.
point_f centred_left_top(const z_canvas_class& c, point_i centre);

// Indices i in [0, count) with lo <= origin + i * step <= hi, as a half-open
// range: the rows or columns of a normal-zoom grid that fall in a band.
std::pair<int, int> indices_within(double origin, double step, double lo, double hi, int count);

// Surface centre used for centring: (trunc(w_width) div 2, trunc(w_height) div 2).
point_i surface_centre(const z_canvas_class& c);

// The canvas with its drawn size recomputed and the grid centred on its
// surface at the canvas's own zoom.
z_canvas_class centred_on_surface(z_canvas_class c);

// The largest zoom at which the whole grid and its frame fit the surface:
// 11 down to 1, then unit mode (0), else fit mode (-1), which is drawn at
// most 500 pixels on its long side.
double fitting_zoom(const z_canvas_class& c);

// The canvas at its fitting zoom, centred: how a layout is first shown.
z_canvas_class fitted_to_surface(z_canvas_class c);

}  // namespace pixora
