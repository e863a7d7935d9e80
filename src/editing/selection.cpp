/*
 * Keeps the selection in step with the lamp grid and the controllers, and decides what the select
 * tool's first click does. The selection is port 0 of the workspace's first selection buffer. A
 * lamp's address (controller number counted from 1, port, pix) leads from its grid cell to its
 * controller slot: controller_of and slot_of follow that address, and write_slot stores a changed
 * record back. Selecting sets sel_bool on both the cell and the slot and appends a white copy to
 * the buffer. Clearing undoes both and empties the buffer from its last entry down.
 */
#include "editing/selection.h"

#include <cmath>

#include "editing/selection_internal.h"
#include "editing/wiring.h"

namespace pixora {

namespace {

constexpr argb kWhite = make_argb(255, 255, 255);

}  // namespace

// Controller numbers start at 1, so address 1 maps to index 0, and 0, negative numbers or numbers
// past the list give nullptr.
TController_Class* controller_of(workspace& ws, const lamp_address& a) {
    if (a.tcontoller_n < 1 || a.tcontoller_n > static_cast<int>(ws.TController().size())) {
        return nullptr;
    }
    return ws.TController()[a.tcontoller_n - 1].get();
}

const z_back_array_class* slot_of(workspace& ws, const z_back_array_class& cell) {
    TController_Class* ctl = controller_of(ws, cell.t_array_num);
    const auto& a = cell.t_array_num;
    // A port or pix outside the controller's ranges is rejected here, before item_ref is called.
    if (ctl == nullptr || a.port_n < 0 || a.port_n >= ctl->get_port_n() || a.pix < 0 ||
        a.pix >= ctl->get_port_count(a.port_n)) {
        return nullptr;
    }
    const auto& slot = ctl->item_ref(a.port_n, a.pix);
    // The slot must also hold the same grid cell (dot_true), so an address that leads to some
    // other lamp gives nullptr.
    return slot.dot_true == cell.dot_true ? &slot : nullptr;
}

void write_slot(workspace& ws, const z_back_array_class& rec) {
    TController_Class* ctl = controller_of(ws, rec.t_array_num);
    if (ctl == nullptr || slot_of(ws, rec) == nullptr) {
        return;
    }
    const int port = rec.t_array_num.port_n;
    // The port's count is read before set_item and set back afterwards, so writing a slot leaves
    // the count as it was.
    const int count = ctl->get_port_reality_count(port);
    ctl->set_item(port, rec.t_array_num.pix, rec);
    ctl->set_port_count(port, count);
}

namespace {

bool cell_valid(const lamp_grid& g, const mouse_infoClass& m) {
    return g.contains(m.h, m.w);
}

}  // namespace

TController_Class& selection(workspace& ws) {
    return *ws.Select_dot()[0];
}

bool selection_empty(workspace& ws) {
    return selection(ws).get_port_count(0) == 0;
}

void select_lamp(workspace& ws, std::int64_t row, std::int64_t col) {
    auto& cell = ws.grid().cell(row, col);
    // Cells without a wired lamp are skipped, so a band over unwired cells selects nothing there.
    if (!cell.has_cir) {
        return;
    }
    cell.sel_bool = true;
    write_slot(ws, cell);
    auto copy = cell;
    // Only the buffer copy is white; the cell and the controller slot keep their own colour.
    copy.dotcolor = kWhite;
    selection(ws).add_item_setelct(0, copy);
}

void select_array_clear(workspace& ws) {
    TController_Class& sel = selection(ws);
    lamp_grid& g = ws.grid();
    // The loop runs from the last entry so that select_del_port(0, k) never shifts an entry that
    // has not been visited yet.
    for (int k = sel.get_port_count(0) - 1; k >= 0; --k) {
        const auto entry = sel.get_item(0, k);
        if (g.contains(entry.dot_true.h, entry.dot_true.w)) {
            auto& cell = g.cell(entry.dot_true.h, entry.dot_true.w);
            cell.sel_bool = false;
            if (const auto* slot = slot_of(ws, cell)) {
                auto rec = *slot;
                rec.sel_bool = false;
                // has_cir is set to true on the record that is written back to the slot.
                rec.has_cir = true;
                write_slot(ws, rec);
            }
        }
        sel.select_del_port(0, k);
    }
}

void set_select_cir(workspace& ws, const cell_block& band) {
    // The old selection is always cleared first, so a band replaces the selection instead of
    // adding to it.
    select_array_clear(ws);
    for (std::int64_t r = band.top; r < band.bottom; ++r) {
        for (std::int64_t c = band.left; c < band.right; ++c) {
            select_lamp(ws, r, c);
        }
    }
}

pick_result key_left_selectcir(workspace& ws, point_i p, z_back_array_class& grabbed) {
    lamp_grid& g = ws.grid();
    const mouse_infoClass hit = g.get_mouse_info_set(p);
    const bool empty = selection_empty(ws);
    // A click outside the grid drops the existing selection, or starts a band when nothing was
    // selected.
    if (!cell_valid(g, hit)) {
        if (!empty) {
            select_array_clear(ws);
            return pick_result::taken_back;
        }
        return pick_result::band;
    }
    const auto& cell = g.get_arrayback_dot(hit.h, hit.w);
    if (!empty) {
        // Clicking a lamp that is already selected grabs it for a move, and the caller receives it
        // through grabbed.
        if (cell.has_cir && cell.sel_bool) {
            grabbed = cell;
            return pick_result::grabbed;
        }
        select_array_clear(ws);
        select_lamp(ws, hit.h, hit.w);
        return pick_result::done;
    }
    if (cell.has_cir) {
        select_lamp(ws, hit.h, hit.w);
        return pick_result::done;
    }
    // When nothing is selected and the cell is empty, the click starts a band.
    return pick_result::band;
}

}  // namespace pixora
