/*
 * Converts grid sizes and cell positions to surface pixels under three zoom modes: fit mode
 * shrinks grids longer than 500 cells, unit mode draws one pixel per cell, and otherwise each cell
 * spans pitch() * suofang pixels. fitting_zoom picks the zoom, and update_drawn_size stores the
 * resulting can_w and can_h. Centring reads those stored sizes, so they must be recomputed before
 * left_top is.
 */
#include "layout/geometry.h"

#include <algorithm>
#include <cmath>

namespace pixora {

namespace {

// Fit mode squeezes grids larger than 500 cells on their long side.
constexpr double kFitLimit = 500.0;

double fit_divisor(const z_canvas_class& c) {
    const double m = std::max(c.h, c.w);
    // A 1200 by 300 grid gives 2.4, so it is drawn 500 by 125; any grid up to 500 cells on its
    // long side gives 1.
    return m <= kFitLimit ? 1.0 : m / kFitLimit;
}

}  // namespace

point_i drawn_grid_size(const z_canvas_class& c) {
    if (c.fit_mode()) {
        const double d = fit_divisor(c);
        if (d == 1.0) {
            return {c.w, c.h};
        }
        return {static_cast<int>(c.w / d), static_cast<int>(c.h / d)};
    }
    if (c.unit_mode()) {
        return {c.w, c.h};
    }
    // Truncated toward zero: with pitch() 6 and suofang 2, a 40-column grid is 480 pixels wide.
    const double scale = c.pitch() * c.suofang;
    return {static_cast<int>(scale * c.w), static_cast<int>(scale * c.h)};
}

void update_drawn_size(z_canvas_class& c) {
    const point_i size = drawn_grid_size(c);
    c.can_w = size.x;
    c.can_h = size.y;
}

point_f cell_position_normal(const z_canvas_class& c, std::int64_t row, std::int64_t col) {
    const double step = c.pitch() * c.suofang;
    return {static_cast<float>(col * step), static_cast<float>(row * step)};
}

point_f cell_position(const z_canvas_class& c, std::int64_t row, std::int64_t col) {
    if (c.unit_mode()) {
        return {static_cast<float>(col), static_cast<float>(row)};
    }
    if (c.fit_mode()) {
        const double d = fit_divisor(c);
        return {static_cast<float>(col / d), static_cast<float>(row / d)};
    }
    return cell_position_normal(c, row, col);
}

std::pair<int, int> indices_within(double origin, double step, double lo, double hi, int count) {
    // With origin 0, step 10, lo 15, hi 42 and count 10, first is 2 and last is 4, so [2, 5)
    // covers 20, 30 and 40. Clamping and max(a, b) keep the range inside [0, count), and it is
    // empty when the band misses; step must be positive.
    const double first = std::ceil((lo - origin) / step);
    const double last = std::floor((hi - origin) / step);
    const int a = static_cast<int>(std::clamp(first, 0.0, static_cast<double>(count)));
    const int b = static_cast<int>(std::clamp(last + 1, 0.0, static_cast<double>(count)));
    return {a, std::max(a, b)};
}

point_i surface_centre(const z_canvas_class& c) {
    return {static_cast<int>(c.w_width) / 2, static_cast<int>(c.w_height) / 2};
}

point_f centred_left_top(const z_canvas_class& c, point_i centre) {
    // Uses integer halves: centre x 400 and can_w 125 give a left edge of 338.
    return {static_cast<float>(centre.x - c.can_w / 2), static_cast<float>(centre.y - c.can_h / 2)};
}

z_canvas_class centred_on_surface(z_canvas_class c) {
    // The sizes are recomputed first because centring reads can_w and can_h.
    update_drawn_size(c);
    c.left_top = centred_left_top(c, surface_centre(c));
    return c;
}

double fitting_zoom(const z_canvas_class& c) {
    constexpr int kLargestZoom = 11;
    for (int zoom = kLargestZoom; zoom >= 0; --zoom) {
        z_canvas_class z = c;
        z.suofang = zoom;
        update_drawn_size(z);
        // The frame stands a margin off the lamps; keep it on both sides.
        const double margin = 2.0 * (2.0 * z.cir_size * zoom + z.jiange);
        if (z.can_w + margin <= c.w_width && z.can_h + margin <= c.w_height) {
            return zoom;
        }
    }
    // Nothing fits even at zoom 0, so fit mode is chosen.
    return -1;
}

z_canvas_class fitted_to_surface(z_canvas_class c) {
    c.suofang = fitting_zoom(c);
    return centred_on_surface(c);
}

}  // namespace pixora
