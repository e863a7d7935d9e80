// The design canvas redraw: lamps, the grey frame and the wiring lines, drawn
// by the core's own pixel code into a bitmap the window wraps.
#pragma once

#include "editing/workspace.h"
#include "layout/bitmap_view.h"

namespace pixora {

constexpr argb kCanvasTransparent = 0x00000024;  // R 0, G 0, B 36, alpha 0
constexpr argb kCanvasBackground = 0xFF000024;
constexpr argb kFrameGrey = make_argb(127, 127, 127);

// Pushes the design canvas geometry into the grid and recomputes positions.
void sync_design_grid(workspace& ws);

// Clears, recomputes and draws the lamps and the frame (re_display_dot_cir).
// `plain_frame` draws the frame without its margin (after a pan or a zoom step
// in fit mode).
void re_display_dot_cir(workspace& ws, const bitmap_view& canvas, int selection_mode,
                        bool plain_frame = false);

// The whole redraw: lamps and frame, then the wiring lines with the two hints.
void redraw_canvas(workspace& ws, const bitmap_view& canvas, int selection_mode, int hint_a,
                   int hint_b, bool plain_frame = false);

}  // namespace pixora
