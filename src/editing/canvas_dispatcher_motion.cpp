// Pointer motion, panning and wheel zoom of the design canvas.
#include <cmath>
#include <cstdlib>

#include "editing/canvas_dispatcher.h"
#include "editing/canvas_redraw.h"
#include "editing/selection.h"
#include "editing/tool_kinds.h"
#include "layout/geometry.h"

namespace pixora {

namespace {
constexpr argb kBandColour = make_argb(128, 255, 128);
}

// Shifts the previous pointer into xf_point_ and refreshes the grid geometry before hit testing,
// so the cell found under p matches the current pan and zoom. When p is outside the canvas,
// m_info_e_ keeps the last cell seen inside it.
void canvas_dispatcher::move(point_i p) {
    xf_point_ = pp2_;
    pp2_ = p;
    sync_design_grid(ws_);
    if (inside_canvas(p, false)) {
        m_info_e_ = ws_.grid().get_mouse_info(p);
    }
    update_status();
    // While the middle button's state has key_count 1, a move only pans, and no tool feedback is
    // drawn.
    if (ws_.design_tools().get_mouse(2).key_count == 1) {
        pan_step();
        return;
    }
    pending_feedback(tool(), ws_.design_tools().get_mouse(1));
}

// Draws what the armed tool would do at pp2_: the rubber band, the dragged selection or the paste
// preview, each only while the left button's state has key_count 1. Setting both hints to -1 makes
// the next wiring draw show segments at selected lamps in white. The module outline follows the
// pointer only while no pan is in progress.
void canvas_dispatcher::pending_feedback(key_lock t, const mouse_state_class& st) {
    if (st.key_count == 1) {
        if (draws_band(t, st.key_type)) {
            left_mouse_add_set();
        } else if (t == key_lock::k_select && st.key_type == 1) {
            display_select_cir_mov(ws_, overlay_, grabbed_, pp2_);
            dis_hh_ = dis_ww_ = -1;
        } else if (t == key_lock::k_pase && st.key_type == 0) {
            display_pase_cir_mov(ws_, overlay_, paste_anchor_, pp2_);
            dis_hh_ = dis_ww_ = -1;
        }
    }
    if (t == key_lock::k_mk && ws_.design_tools().get_mouse(2).key_count == 0) {
        module_.move_addmk(ws_, overlay_, pp2_, m_info_e_);
    }
}

// The band spans the anchor pp1_ and the pointer pp2_. The size text sits 10 px below and right of
// the pointer. It shows cell differences: start cell (2,3) and end cell (7,1) give "5行2列". When
// the end cell is off the grid (h or w is -1), the previous text stays.
void canvas_dispatcher::left_mouse_add_set() {
    overlay_.fill(kCanvasBackground);
    const lamp_grid& g = ws_.grid();
    draw_line(overlay_, {pp1_.x, pp1_.y}, {pp2_.x, pp1_.y}, kBandColour);
    draw_line(overlay_, {pp2_.x, pp1_.y}, {pp2_.x, pp2_.y}, kBandColour);
    draw_line(overlay_, {pp1_.x, pp2_.y}, {pp2_.x, pp2_.y}, kBandColour);
    draw_line(overlay_, {pp1_.x, pp1_.y}, {pp1_.x, pp2_.y}, kBandColour);
    txt1_.visible = true;
    txt1_.position = {pp2_.x + 10, pp2_.y + 10};
    m_info_s_ = g.get_select_mouse_info(pp1_);
    m_info_e_ = g.get_select_mouse_info(pp2_);
    if (m_info_e_.h != -1 && m_info_e_.w != -1) {
        txt1_.text = std::to_string(std::llabs(m_info_e_.h - m_info_s_.h)) + "行" +
                     std::to_string(std::llabs(m_info_e_.w - m_info_s_.w)) + "列";
    }
}

// Adds the pointer's movement since the last step to the canvas origin, then moves pp1_ up to pp2_
// so each step adds only new motion. For example, pp1_ (100,50), pp2_ (110,45) and left_top
// (20,30) give left_top (30,25).
void canvas_dispatcher::pan_step() {
    auto c = ws_.design_surface().get_canvas();
    c.left_top = {std::trunc(pp2_.x - pp1_.x + c.left_top.x),
                  std::trunc(pp2_.y - pp1_.y + c.left_top.y)};
    ws_.design_surface().set_canvas(c);
    redraw_canvas(ws_, canvas_, 0, dis_hh_, dis_ww_, true);
    pp1_ = pp2_;
}

void canvas_dispatcher::release(mouse_button b, point_i p) {
    pp2_ = p;
    sync_design_grid(ws_);
    if (inside_canvas(p, false)) {
        m_info_e_ = ws_.grid().get_mouse_info(p);
    }
    if (b == mouse_button::left && band_press_down_) {
        band_press_down_ = false;
        // A drag spans the band as two clicks do; a release where the press
        // was is the first of two clicks.
        constexpr int kDragPixels = 4;
        // The drag threshold is a Manhattan distance. A press at (10,10) and a release at (12,11)
        // give 3, so that release counts as a first click and spans nothing.
        auto st = ws_.design_tools().get_mouse(1);
        const key_lock t = tool();
        if (std::abs(p.x - band_press_.x) + std::abs(p.y - band_press_.y) >= kDragPixels &&
            st.key_count == 1 && draws_band(t, st.key_type)) {
            dis_hh_ = dis_ww_ = 0;
            refusal_ = refusal::none;
            second_click(st, p, t);
            ws_.design_tools().set_mouse(st);
        }
    }
    // Releasing the middle button ends a pan: the canvas is redrawn with the plain frame, and the
    // middle-button state is reset.
    if (b == mouse_button::middle) {
        redraw_canvas(ws_, canvas_, 0, dis_hh_, dis_ww_, true);
        ws_.design_tools().set_mouse({2, 0, 0});
    }
}

// After a centring, the lamp under the pointer is put back under the pointer. Without a lamp under
// it, the middle lamp is used instead: a 9×10 grid gives lamp (4,4).
void canvas_dispatcher::zoom_reanchor() {
    lamp_grid& g = ws_.grid();
    mouse_infoClass lamp = m_info_e_;
    if (!g.contains(lamp.h, lamp.w)) {
        lamp = {(g.rows() - 1) / 2, (g.cols() - 1) / 2};
    }
    centre();
    auto c = ws_.design_surface().get_canvas();
    const point_f offset = cell_position_normal(c, lamp.h, lamp.w);
    c.left_top = {pp2_.x - offset.x, pp2_.y - offset.y};
    ws_.design_surface().set_canvas(c);
    sync_design_grid(ws_);
}

void canvas_dispatcher::wheel(int delta) {
    // One zoom level per 100 units of delta, by integer division: 120 gives 1 and -240 gives -2.
    // Only results strictly between -2 and 12 are applied, and the grid receives the truncated
    // level.
    const int a = delta / 100;
    auto c = ws_.design_surface().get_canvas();
    const double old_zoom = c.suofang;
    const double zoom = old_zoom + a;
    if (!(zoom > -2 && zoom < 12)) {
        return;
    }
    sync_design_grid(ws_);
    ws_.design_surface().set_left_top(ws_.grid().set_suof_toplP(pp2_, std::trunc(zoom)));
    c = ws_.design_surface().get_canvas();
    c.suofang = zoom;
    ws_.design_surface().set_canvas(c);
    sync_design_grid(ws_);
    // Only the step from level 0 to level 1 re-anchors on the lamp under the pointer.
    if (old_zoom == 0 && zoom == 1) {
        zoom_reanchor();
    }
    // The controllers' copies take the new positions.
    for (const auto& cell : ws_.grid().cells()) {
        if (cell.has_cir && cell.t_array_num.is_set()) {
            const auto& a = cell.t_array_num;
            if (a.tcontoller_n <= static_cast<int>(ws_.TController().size())) {
                auto& ctl = *ws_.TController()[a.tcontoller_n - 1];
                const int count = ctl.get_port_reality_count(a.port_n);
                ctl.set_item(a.port_n, a.pix, cell);
                ctl.set_port_count(a.port_n, count);
            }
        }
    }
    // The hints are passed one lower than stored. The plain frame is drawn only at zoom level -1.
    redraw_canvas(ws_, canvas_, 0, dis_hh_ - 1, dis_ww_ - 1, zoom == -1);
    const auto st = ws_.design_tools().get_mouse(1);
    pending_feedback(tool(), st);
    // Makes a following pan start from the current pointer position.
    pp1_ = pp2_;
}

void canvas_dispatcher::centre() {
    ws_.design_surface().set_canvas(centred_on_surface(ws_.design_surface().get_canvas()));
    sync_design_grid(ws_);
    redraw();
    // Both hints are reset only after the redraw, so they take effect from the next draw on.
    dis_hh_ = dis_ww_ = 0;
}

}  // namespace pixora
