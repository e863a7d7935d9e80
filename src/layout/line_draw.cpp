/*
 * Plots integer lines with Bresenham's method through a per-pixel callback, either straight into
 * the bitmap or only inside an inclusive clip box.
 */
#include "layout/line_draw.h"

#include <cstdlib>
#include <limits>
#include <utility>

namespace pixora {

namespace {

// Walks the long axis from the end with the smaller coordinate; the short axis
// steps when half the long span is below the accumulated error.
template <typename Plot>
void bresenham(point_i a, point_i b, Plot plot) {
    const int adx = std::abs(b.x - a.x);
    const int ady = std::abs(b.y - a.y);
    const bool x_major = ady < adx;
    // Swapping so the major coordinate increases lets the loop always step it by +1; the minor
    // direction is worked out after the swap. Equal spans count as y-major.
    if (x_major ? a.x > b.x : a.y > b.y) {
        std::swap(a, b);
    }
    const int major = x_major ? adx : ady;
    const int minor = x_major ? ady : adx;
    const int minor_step = x_major ? (b.y >= a.y ? 1 : -1) : (b.x >= a.x ? 1 : -1);
    int x = a.x;
    int y = a.y;
    int error = 0;
    for (int i = 0; i <= major; ++i) {
        plot(x, y);
        // For (0,0) to (4,1), major is 4 and minor 1. The error runs 1, then 2, then 2 < 3 steps
        // y, giving the points (0,0) (1,0) (2,0) (3,1) (4,1).
        if (major / 2 < error + minor) {
            (x_major ? y : x) += minor_step;
            error += minor - major;
        } else {
            error += minor;
        }
        ++(x_major ? x : y);
    }
}

}  // namespace

void draw_line(const bitmap_view& bmp, point_i a, point_i b, argb colour) {
    bresenham(a, b, [&](int x, int y) { bmp.set(x, y, colour); });
}

void draw_line(const bitmap_view& bmp, point_i a, point_i b, argb colour, const clip_box& clip) {
    bresenham(a, b, [&](int x, int y) {
        if (x >= clip.x0 && x <= clip.x1 && y >= clip.y0 && y <= clip.y1) {
            bmp.set(x, y, colour);
        }
    });
}

clip_box surface_clip(const z_canvas_class& c) {
    return {0, 0, static_cast<int>(c.w_width), static_cast<int>(c.w_height)};
}

}  // namespace pixora
