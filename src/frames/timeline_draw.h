// Drawing the timeline into 32-bit ARGB bitmaps (non-premultiplied; the
// window wraps a QImage::Format_ARGB32 in a bitmap_view).
//
// Strip: a light sky blue grid of 10 x 20 pixel cells, one row per layer;
// cells of frames below a layer's write position filled dodger blue; the
// current frame's column marked in translucent dodger blue. Ruler: a tick
// per cell, longer every tenth, with the 1-based frame number above it.
#pragma once

#include "frames/frame_counters.h"
#include "frames/timeline.h"
#include "layout/bitmap_view.h"

namespace pixora {

inline constexpr argb kCursorColour = make_argb(30, 144, 255, 200);
inline constexpr int kRulerHeight = 25;

// Clears the strip, takes its width as the page size, and draws the grid
// and the filled cells.
void draw_strip(const bitmap_view& strip, timeline& tl, const frame_counters& counters);

// Marks the current frame's column over all layer rows.
void draw_cursor(const bitmap_view& strip, const timeline& tl);

enum class ruler_part {
    full,        // cleared, then ticks and numbers
    lower_band,  // only clears the tick band (y 11 and below)
    numbers,     // clears the number band (y 0..10) and writes the numbers anew
};
void draw_ruler(const bitmap_view& ruler, const timeline& tl, ruler_part part);

}  // namespace pixora
