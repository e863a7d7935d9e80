// Integer Bresenham lines including both end points, as every canvas draws them.
#pragma once

#include "layout/bitmap_view.h"

namespace pixora {

// Clip box, inclusive on both ends (surfaces clip at x <= width, y <= height).
struct clip_box {
    int x0, y0, x1, y1;
};

void draw_line(const bitmap_view& bmp, point_i a, point_i b, argb colour);
void draw_line(const bitmap_view& bmp, point_i a, point_i b, argb colour, const clip_box& clip);

// 0 <= x <= trunc(w_width), 0 <= y <= trunc(w_height) of a canvas.
clip_box surface_clip(const z_canvas_class& c);

}  // namespace pixora
