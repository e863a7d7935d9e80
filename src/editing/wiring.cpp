/*
 * Fills a block with lamps: walk_block calls append_cell for each cell. That step appends the
 * cell's record at the current controller's fill cursor, moves on to another controller when the
 * append fails, and writes the stored record back into the grid. Two clicks give the block by
 * their minimum and maximum and the start corner by their direction. wire_block records the corner
 * code on the current controller and on the design tools before it walks.
 */
#include "editing/wiring.h"

#include <algorithm>

namespace pixora {

namespace {

// Addresses the record at the current controller's cursor and appends it.
bool append_to_current(workspace& ws, z_back_array_class& rec) {
    TController_Class& ctl = *ws.TController()[ws.current_controller()];
    const lamp_address now = ctl.fill_cursor();
    // The address uses the 1-based controller number, and the cursor is set to the same triple
    // before item() runs.
    const int number = ws.current_controller() + 1;
    rec.t_array_num = {number, now.port_n, now.pix};
    rec.has_cir = true;
    ctl.set_fill_cursor(number, now.port_n, now.pix);
    return ctl.item(rec);
}

}  // namespace

bool append_record(workspace& ws, z_back_array_class& rec) {
    if (ws.TController().empty()) {
        return false;
    }
    if (!append_to_current(ws, rec)) {
        ws.add_tcontroller(false);
        if (!append_to_current(ws, rec)) {
            return false;  // a fresh controller takes no lamp: nothing more can be wired
        }
    }
    const TController_Class& ctl = *ws.TController()[ws.current_controller()];
    const lamp_address at = ctl.fill_cursor();
    // The stored record is read back from the slot just before the fill cursor (pix - 1).
    rec = ctl.get_item(at.port_n, at.pix - 1);
    return true;
}

bool append_cell(workspace& ws, std::int64_t row, std::int64_t col) {
    lamp_grid& grid = ws.grid();
    z_back_array_class rec = grid.get_arrayback_dot(row, col);
    // An already wired cell is skipped, and with no controller nothing is wired. Both return true,
    // so the walk goes on.
    if (rec.has_cir || ws.TController().empty()) {
        return true;
    }
    if (!append_record(ws, rec)) {
        return false;
    }
    grid.set_item(row, col, rec);
    return true;
}

void wire_block(workspace& ws, const cell_block& block, walk_pattern pattern, walk_corner corner) {
    const int code = static_cast<int>(corner);
    if (!ws.TController().empty()) {
        ws.TController()[ws.current_controller()]->set_auto_layer_type_fx(code);
    }
    ws.design_tools().set_auto_layer_type_fx(code);
    walk_block(block, pattern, corner,
               [&](std::int64_t r, std::int64_t c) { return append_cell(ws, r, c); });
}

cell_block block_between(const mouse_infoClass& s, const mouse_infoClass& e) {
    if (s.h == -1 || s.w == -1 || e.h == -1 || e.w == -1) {
        return {};
    }
    return {std::min(s.h, e.h), std::min(s.w, e.w), std::max(s.h, e.h), std::max(s.w, e.w)};
}

walk_corner corner_between(const mouse_infoClass& s, const mouse_infoClass& e) {
    // Example: a start at (5,5) and an end at (2,8) give e.h < s.h and e.w >= s.w, so the walk
    // starts left_bottom.
    if (e.h < s.h) {
        return e.w < s.w ? walk_corner::right_bottom : walk_corner::left_bottom;
    }
    return e.w < s.w ? walk_corner::right_top : walk_corner::left_top;
}

void run_add_worker(workspace& ws, int pattern_code, walk_corner corner, const mouse_infoClass& s,
                    const mouse_infoClass& e) {
    if (s.h == -1 || s.w == -1 || e.h == -1 || e.w == -1) {
        return;
    }
    wire_block(ws, block_between(s, e), pattern_of_code(pattern_code), corner);
}

void set_auto_m(workspace& ws, int pattern_code, const mouse_infoClass& s,
                const mouse_infoClass& e) {
    run_add_worker(ws, pattern_code, corner_between(s, e), s, e);
}

}  // namespace pixora
