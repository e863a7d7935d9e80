/*
 * Turns pointer presses on the design canvas into workspace edits according to the armed tool.
 * Most tools take two left clicks tracked in mouse slot 1. The first click, with key_count 0,
 * records the start cell and, for select and delete, picks or removes lamps. The second click
 * applies the add pattern, band selection, move, paste or band delete, then resets the slot. After
 * an edit come the tree-changed callback, an undo snapshot and a redraw, and refusal_ records a
 * refused module placement, move or paste.
 */
#include "editing/canvas_dispatcher.h"

#include <cmath>
#include <cstdlib>

#include "editing/canvas_redraw.h"
#include "editing/selection.h"
#include "editing/tool_kinds.h"
#include "editing/wiring.h"

namespace pixora {

// Each flag is set when the armed tool is of that kind, for showing the toolbar buttons pressed.
pressed_buttons press_key_sta(key_lock t) {
    pressed_buttons b;
    b.add = is_add_tool(t);
    b.module = t == key_lock::k_mk;
    b.select = t == key_lock::k_select;
    b.mirror = t == key_lock::k_zl;
    b.del = t == key_lock::k_del;
    return b;
}

canvas_dispatcher::canvas_dispatcher(workspace& ws) : ws_(ws) {}

void canvas_dispatcher::set_surfaces(const bitmap_view& canvas, const bitmap_view& overlay) {
    canvas_ = canvas;
    overlay_ = overlay;
}

key_lock canvas_dispatcher::tool() const {
    // const_cast because design_tools is reached only through a non-const workspace; the tool is
    // only read here.
    return const_cast<workspace&>(ws_).design_tools().get_key_value();
}

void canvas_dispatcher::arm(key_lock t) {
    ws_.design_tools().set_key_down(t);
}

void canvas_dispatcher::tree_changed() {
    if (tree_changed_) {
        tree_changed_();
    }
}

void canvas_dispatcher::snapshot() {
    ws_.insert_tcontroller_list();
}

void canvas_dispatcher::redraw() {
    redraw_canvas(ws_, canvas_, 0, dis_hh_, dis_ww_);
}

bool canvas_dispatcher::inside_canvas(point_i p, bool widened) const {
    const auto& c = const_cast<workspace&>(ws_).design_surface().get_canvas();
    // Widening extends only the left and top edges by twice the scaled lamp size plus spacing. For
    // example, cir_size 4, suofang 2 and jiange 3 give 19 pixels.
    const double d = widened ? 2.0 * c.cir_size * c.suofang + c.jiange : 0.0;
    return p.x >= c.left_top.x - d && p.x <= c.left_top.x + c.can_w && p.y >= c.left_top.y - d &&
           p.y <= c.left_top.y + c.can_h;
}

void canvas_dispatcher::update_status() {
    if (m_info_e_.h == -1 || m_info_e_.w == -1) {
        status_ = "[行 列 无效]";
    } else {
        status_ = "[" + std::to_string(m_info_e_.h) + "行 , " + std::to_string(m_info_e_.w) + "列]";
    }
}

void canvas_dispatcher::press(mouse_button b, point_i p) {
    // Each press starts with no refusal, a new press point and zero drag offsets.
    refusal_ = refusal::none;
    pp1_ = p;
    dis_hh_ = dis_ww_ = 0;
    switch (b) {
        case mouse_button::left:
            left_press(p);
            break;
        case mouse_button::right:
            right_press();
            break;
        case mouse_button::middle: {
            // A middle press toggles slot 2. The first press sets the count to 1; the next one
            // records pp2_ and sets it back to 0.
            auto st = ws_.design_tools().get_mouse(2);
            if (st.key_count == 0) {
                st = {2, 1, st.key_type};
            } else {
                pp2_ = p;
                st.key_count = 0;
            }
            ws_.design_tools().set_mouse(st);
            break;
        }
    }
}

void canvas_dispatcher::left_press(point_i p) {
    const key_lock t = tool();
    if (t == key_lock::k_null) {
        return;
    }
    auto st = ws_.design_tools().get_mouse(1);
    if (st.key_count == 0) {
        first_click(st, p, t);
        // True only when the first click left slot 1 waiting for a second click and the tool draws
        // a band for this key_type.
        band_press_down_ = st.key_count == 1 && draws_band(t, st.key_type);
        band_press_ = p;
    } else {
        band_press_down_ = false;
        second_click(st, p, t);
    }
    ws_.design_tools().set_mouse(st);
    // Module placement ends in a single click: slot 1 is reset to await a first click, the module
    // is placed at m_info_e_, and a snapshot is stored only if the module fits.
    if (t == key_lock::k_mk) {
        st = {1, 0, 1};
        ws_.design_tools().set_mouse(st);
        const bool placed = module_.place(ws_, m_info_e_);
        tree_changed();
        redraw();
        if (placed) {
            snapshot();
        } else {
            refusal_ = refusal::module_collides;
        }
    }
}

void canvas_dispatcher::first_click(mouse_state_class& st, point_i p, key_lock t) {
    st.key = 1;
    sync_design_grid(ws_);
    lamp_grid& g = ws_.grid();
    // The plain lookup is used only inside the widened area. Add tools then replace it with the
    // selection lookup wherever the click is.
    if (inside_canvas(p, true)) {
        m_info_s_ = g.get_mouse_info(p);
    }
    if (is_add_tool(t)) {
        m_info_s_ = g.get_select_mouse_info(p);
    }
    st.key_count = 1;
    if (t == key_lock::k_select) {
        // The pick result decides the slot. Taken back or done leaves no second click pending.
        // Band waits for a second corner (key_type 2), and grabbed waits for the move target
        // (key_type 1).
        switch (key_left_selectcir(ws_, p, grabbed_)) {
            case pick_result::taken_back:
                st.key_count = 0;
                break;
            case pick_result::band:
                st.key_type = 2;
                break;
            case pick_result::grabbed:
                st.key_type = 1;
                break;
            case pick_result::done:
                st.key_type = 0;
                st.key_count = 0;
                break;
        }
        redraw_canvas(ws_, canvas_, st.key_type, dis_hh_, dis_ww_);
    } else if (t == key_lock::k_del) {
        // When key_left_delcir returns true, the click ends at once. Otherwise key_type 2 waits
        // for the second corner of a band delete.
        if (key_left_delcir(ws_, p)) {
            st.key_type = 0;
            st.key_count = 0;
        } else {
            st.key_type = 2;
        }
        redraw();
        snapshot();
        tree_changed();
    }
}

void canvas_dispatcher::second_click(mouse_state_class& st, point_i p, key_lock t) {
    pp2_ = p;
    txt1_.visible = false;
    lamp_grid& g = ws_.grid();
    sync_design_grid(ws_);
    if (is_add_tool(t)) {
        m_info_e_ = g.get_select_mouse_info(pp2_);
        set_auto_m(ws_, add_pattern_code(t), m_info_s_, m_info_e_);
        tree_changed();
    } else if (t == key_lock::k_select && st.key_type == 2) {
        m_info_e_ = g.get_select_mouse_info(p);
        set_select_cir(ws_, block_between(m_info_s_, m_info_e_));
        // Offsets of -1 mark a band selection, which skips the undo snapshot below because it
        // changes no lamps.
        dis_hh_ = dis_ww_ = -1;
    } else if (t == key_lock::k_select && st.key_type == 1) {
        m_info_s_ = g.get_mouse_info_set(p);
        // The move is refused when the target cell lies outside the grid or select_movecir_ok
        // rejects it. The selection is emptied either way.
        if (!g.contains(m_info_s_.h, m_info_s_.w) || !select_movecir_ok(ws_, grabbed_, p)) {
            refusal_ = refusal::move_refused;
        }
        select_array_clear(ws_);
    } else if (t == key_lock::k_pase && st.key_type == 0) {
        if (!copy_movecir_ok(ws_, paste_anchor_, p)) {
            refusal_ = refusal::paste_refused;
        }
        tree_changed();
        // Paste disarms the tool after a single use.
        arm(key_lock::k_null);
    } else if (t == key_lock::k_del && st.key_type == 2) {
        m_info_e_ = g.get_select_mouse_info(p);
        keydown_del_twopress(ws_, block_between(m_info_s_, m_info_e_));
        tree_changed();
    }
    // Every second click resets slot 1 to await a first click and clears the overlay.
    st = {1, 0, 0};
    overlay_.fill(0);
    // A refused move or paste changed nothing and stores no undo step.
    if (dis_hh_ == 0 && dis_ww_ == 0 && refusal_ == refusal::none) {
        snapshot();
    }
    redraw();
    // The offsets are zeroed only after the redraw, so a band selection is drawn with -1 once.
    dis_hh_ = dis_ww_ = 0;
}

void canvas_dispatcher::right_press() {
    txt1_.visible = false;
    ws_.design_tools().set_mouse({0, 0, 0});
    arm(key_lock::k_null);
    select_array_clear(ws_);
    redraw();
    overlay_.fill(0);
    // The current controller's auto layer type is reset only when at least one controller exists,
    // because the list is indexed by current_controller.
    if (!ws_.TController().empty()) {
        ws_.TController()[ws_.current_controller()]->set_auto_layer_type(0);
    }
    ws_.design_tools().set_auto_layer_type_fx(0);
}

}  // namespace pixora
