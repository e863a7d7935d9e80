/*
 * Keeps the grid's copy of the design canvas geometry in step, and redraws the lamps, the frame
 * and the wiring into a bitmap. sync_design_grid runs before each draw, so cell positions follow
 * the latest pan and zoom. redraw_canvas paints the wiring lines over the lamps and frame, in that
 * order.
 */
#include "editing/canvas_redraw.h"

#include "editing/controller_tree.h"

namespace pixora {

void sync_design_grid(workspace& ws) {
    ws.design_surface().set_canvas(ws.design_surface().get_canvas());
    ws.grid().set_p_zcanvas(ws.design_surface().get_canvas());
    ws.grid().place_cells();
}

void re_display_dot_cir(workspace& ws, const bitmap_view& canvas, int selection_mode,
                        bool plain_frame) {
    canvas.fill(kCanvasTransparent);
    sync_design_grid(ws);
    const lamp_grid& g = ws.grid();
    const z_canvas_class& c = g.get_p_zcanvas();
    // At one pixel a lamp an empty position shows the background; it is left
    // transparent so the rubber band under the lamps stays visible over it.
    const argb empty_cell = c.suofang >= 1 ? make_argb(255, 255, 255) : kCanvasTransparent;
    g.display_bakdot(canvas, empty_cell, selection_mode);
    // The frame's margin lies outside the top-left corner only. With cir_size 2, suofang 3 and
    // jiange 4 it is 16 px. The right and bottom edges sit at can_w and can_h from the origin.
    const int d = plain_frame ? 0 : static_cast<int>(2 * c.cir_size * c.suofang + c.jiange);
    const int x0 = static_cast<int>(c.left_top.x) - d;
    const int y0 = static_cast<int>(c.left_top.y) - d;
    const int x1 = static_cast<int>(c.left_top.x) + c.can_w;
    const int y1 = static_cast<int>(c.left_top.y) + c.can_h;
    g.DrawLine(canvas, {x0, y0}, {x1, y0}, kFrameGrey);
    g.DrawLine(canvas, {x1, y0}, {x1, y1}, kFrameGrey);
    g.DrawLine(canvas, {x0, y1}, {x1, y1}, kFrameGrey);
    g.DrawLine(canvas, {x0, y0}, {x0, y1}, kFrameGrey);
}

void redraw_canvas(workspace& ws, const bitmap_view& canvas, int selection_mode, int hint_a,
                   int hint_b, bool plain_frame) {
    re_display_dot_cir(ws, canvas, selection_mode, plain_frame);
    draw_wiring_lines(ws, canvas, hint_a, hint_b);
}

}  // namespace pixora
