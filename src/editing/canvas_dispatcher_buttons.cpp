// The design toolbar's commands.
#include "editing/canvas_dispatcher.h"
#include "editing/canvas_redraw.h"
#include "editing/selection.h"

namespace pixora {

void canvas_dispatcher::choose_pattern(int code) {
    arm(static_cast<key_lock>(static_cast<int>(key_lock::k_add_m1) + code - 1));
    if (!ws_.TController().empty()) {
        ws_.TController()[ws_.current_controller()]->set_auto_layer_type(code);
    }
}

void canvas_dispatcher::select_tool() {
    arm(key_lock::k_select);
}

void canvas_dispatcher::select_all() {
    const lamp_grid& g = ws_.grid();
    set_select_cir(ws_, cell_block{0, 0, g.rows(), g.cols()});
    select_tool();
    // As after a band selection: the wiring at selected lamps shows white.
    redraw_canvas(ws_, canvas_, 0, -1, -1);
}

void canvas_dispatcher::copy() {
    copy_selection(ws_);
    redraw();
    arm(key_lock::k_copy);
}

void canvas_dispatcher::cut() {
    cut_selection(ws_);
    tree_changed();
    redraw();
    // The grid file must follow the ports whose counts the next save stores.
    snapshot();
    arm(key_lock::k_copy);
}

bool canvas_dispatcher::paste() {
    const auto anchor = select_get_lefttop_pix(ws_);
    if (!anchor) {
        message_ = "NO COPY";
        return false;
    }
    message_.clear();
    arm(key_lock::k_pase);
    ws_.design_tools().set_mouse({1, 1, 0});
    dis_hh_ = dis_ww_ = -1;
    paste_anchor_ = *anchor;
    return true;
}

void canvas_dispatcher::del() {
    delete_selected();
    arm(key_lock::k_del);
}

bool canvas_dispatcher::delete_selected() {
    if (selection_empty(ws_)) {
        return false;
    }
    delete_selection(ws_);
    tree_changed();
    redraw();
    snapshot();
    return true;
}

bool canvas_dispatcher::delete_key() {
    const bool deleted = delete_selected();
    // The key acts once: the next click must not delete another lamp.
    arm(key_lock::k_null);
    return deleted;
}

mirror_result canvas_dispatcher::mirror(mirror_axis axis) {
    const mirror_result r = mirror_selection(ws_, axis);
    if (r == mirror_result::mirrored) {
        snapshot();
        // The lamps stay selected, their wiring white as after a band.
        redraw_canvas(ws_, canvas_, 0, -1, -1);
    }
    return r;
}

void canvas_dispatcher::undo() {
    ws_.undo_step();
    dis_hh_ = dis_ww_ = 0;
    redraw();
    tree_changed();
}

void canvas_dispatcher::redo() {
    ws_.redo_step();
    redraw();
    tree_changed();
}

void canvas_dispatcher::confirm_module(const module_settings& s) {
    module_.arm(ws_, s);
}

}  // namespace pixora
