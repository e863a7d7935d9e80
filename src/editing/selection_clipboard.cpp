// Moving the selection, the clipboard and pasting.
#include <algorithm>
#include <vector>

#include "editing/selection.h"
#include "editing/selection_internal.h"
#include "editing/wiring.h"

namespace pixora {

namespace {

// Adds the offset to a cell position and truncates toward zero, so dot (10.7, 4.2) with dx 5 and
// dy -3 gives (15, 1).
point_i shifted(point_f dot, int dx, int dy) {
    return {static_cast<int>(dx + dot.x), static_cast<int>(dy + dot.y)};
}

// Returns port 0 by value, so a caller can loop over it while the buffer itself changes.
std::vector<z_back_array_class> entries(TController_Class& buffer) {
    return buffer.port(0);
}

}  // namespace

bool target_free(const lamp_grid& g, const mouse_infoClass& t) {
    if (!g.contains(t.h, t.w)) {
        return false;
    }
    const auto& cell = g.get_arrayback_dot(t.h, t.w);
    // A cell holding a selected lamp counts as free, because that lamp leaves its cell in the same
    // step.
    return !cell.has_cir || cell.sel_bool;
}

bool select_movecir_ok(workspace& ws, const z_back_array_class& grabbed, point_i click) {
    lamp_grid& g = ws.grid();
    g.place_cells();
    if (!g.contains(grabbed.dot_true.h, grabbed.dot_true.w)) {
        return false;
    }
    const auto& anchor = g.get_arrayback_dot(grabbed.dot_true.h, grabbed.dot_true.w);
    // The offset runs from the grabbed lamp's position to the click; for example, a lamp at (40,
    // 20) and a click at (70, 20) give dx 30 and dy 0, and every selected lamp moves by that
    // amount.
    const int dx = static_cast<int>(click.x - anchor.dot.x);
    const int dy = static_cast<int>(click.y - anchor.dot.y);
    auto selected = entries(selection(ws));
    std::vector<mouse_infoClass> targets;
    for (const auto& e : selected) {
        const auto& r = g.get_arrayback_dot(e.dot_true.h, e.dot_true.w);
        const auto t = g.get_mouse_info_set(shifted(r.dot, dx, dy));
        // A blocked or off-grid target returns before anything has changed, so the move is all or
        // nothing.
        if (!target_free(g, t)) {
            return false;
        }
        targets.push_back(t);
    }
    relocate_lamps(ws, selected, targets);
    return true;
}

void relocate_lamps(workspace& ws, std::vector<z_back_array_class> lamps,
                    const std::vector<mouse_infoClass>& targets) {
    lamp_grid& g = ws.grid();
    for (auto& e : lamps) {  // lift all first: a target may be another lamp's source
        // Re-reading the cell picks up its current record instead of the copy that was passed in.
        e = g.get_arrayback_dot(e.dot_true.h, e.dot_true.w);
        clear_cell(g, e.dot_true.h, e.dot_true.w);
    }
    for (std::size_t k = 0; k < lamps.size(); ++k) {  // drop
        auto& target = g.cell(targets[k].h, targets[k].w);
        auto rec = lamps[k];
        // Only the position fields come from the target; the address and colour stay with the
        // lamp, and the lamp lands unselected.
        rec.dot = target.dot;
        rec.dot_true = target.dot_true;
        rec.has_cir = true;
        rec.sel_bool = false;
        target = rec;
        // A lamp whose address leads to no controller is placed in the grid only.
        if (TController_Class* ctl = controller_of(ws, rec.t_array_num)) {
            const int port = rec.t_array_num.port_n;
            const int count = ctl->get_port_reality_count(port);
            ctl->set_item(port, rec.t_array_num.pix, rec);
            ctl->set_port_count(port, count);
        }
    }
}

void display_select_cir_mov(workspace& ws, const bitmap_view& overlay,
                            const z_back_array_class& grabbed, point_i pointer) {
    lamp_grid& g = ws.grid();
    // The overlay is cleared on every call, so each pointer move redraws the whole preview.
    overlay.fill(0);
    if (!g.contains(grabbed.dot_true.h, grabbed.dot_true.w)) {
        return;
    }
    const auto& anchor = g.get_arrayback_dot(grabbed.dot_true.h, grabbed.dot_true.w);
    const int ww = static_cast<int>(pointer.x - anchor.dot.x);
    const int hh = static_cast<int>(pointer.y - anchor.dot.y);
    // Where a lamp of the port is drawn: displaced when selected, else in place.
    const auto place = [&](const z_back_array_class& lamp) {
        const auto& cell = g.get_arrayback_dot(lamp.dot_true.h, lamp.dot_true.w);
        // A selected neighbour is drawn at its moved position, so a link between two moving lamps
        // follows both of them; other neighbours are drawn at their fixed position.
        return cell.sel_bool ? shifted(cell.dot, ww, hh) : absolute(g, cell.dot);
    };
    for (const auto& e : selection(ws).port(0)) {
        const auto& cell = g.get_arrayback_dot(e.dot_true.h, e.dot_true.w);
        const point_i p = shifted(cell.dot, ww, hh);
        white_square(g, overlay, p);
        const TController_Class* ctl = controller_of(ws, cell.t_array_num);
        if (ctl == nullptr) {
            continue;
        }
        const auto& a = cell.t_array_num;
        const auto& port = ctl->port(a.port_n);
        // From each moved lamp, lines go to the lamps just before and after it on its port,
        // skipping empty slots, slots at or past get_port_nmax, and lamps off the grid.
        for (int n : {a.pix - 1, a.pix + 1}) {
            if (n >= 0 && n < static_cast<int>(port.size()) && n < ctl->get_port_nmax() &&
                !port[n].is_empty_slot() && g.contains(port[n].dot_true.h, port[n].dot_true.w)) {
                g.DrawLine(overlay, place(port[n]), p, make_argb(255, 255, 255));
            }
        }
    }
}

void copy_selection(workspace& ws) {
    // The old clipboard is released before the new one is built.
    ws.copy_dot().reset();
    auto clip = std::make_unique<TController_Class>(1, 0, 0);
    for (const auto& e : selection(ws).port(0)) {
        clip->add_item_setelct(0, e);
    }
    // The selection is emptied only after every entry has been copied into the clipboard.
    select_array_clear(ws);
    clip->select_set_paixu();
    ws.copy_dot() = std::move(clip);
    ws.set_controller_last();
}

void cut_selection(workspace& ws) {
    // The lamps are read out before copy_selection runs, because copy_selection empties the
    // selection.
    const auto lamps = entries(selection(ws));
    copy_selection(ws);
    for (const auto& e : lamps) {
        remove_lamp(ws, e.dot_true.h, e.dot_true.w);
    }
    // Renumbering runs once, after all the lamps have been removed.
    ws.tcontroller_cyc_zpbackdot();
    ws.set_controller_last();
}

std::optional<mouse_infoClass> select_get_lefttop_pix(workspace& ws) {
    if (!ws.copy_dot() || ws.copy_dot()->get_port_count(0) == 0) {
        return std::nullopt;
    }
    // The row minimum and the column minimum are found separately, so the anchor may be a cell
    // that holds no clipboard lamp: lamps at (2, 5) and (4, 1) give (2, 1).
    mouse_infoClass anchor{65536, 65536};
    for (const auto& e : ws.copy_dot()->port(0)) {
        anchor.h = std::min(anchor.h, e.dot_true.h);
        anchor.w = std::min(anchor.w, e.dot_true.w);
    }
    return anchor;
}

void display_pase_cir_mov(workspace& ws, const bitmap_view& overlay, const mouse_infoClass& anchor,
                          point_i pointer) {
    lamp_grid& g = ws.grid();
    overlay.fill(0);
    if (!ws.copy_dot() || !g.contains(anchor.h, anchor.w)) {
        return;
    }
    const auto& a = g.get_arrayback_dot(anchor.h, anchor.w);
    // This is the offset from the anchor cell to the pointer, and each clipboard lamp's square is
    // drawn shifted by it.
    const int ww = static_cast<int>(pointer.x - a.dot.x);
    const int hh = static_cast<int>(pointer.y - a.dot.y);
    for (const auto& e : ws.copy_dot()->port(0)) {
        if (g.contains(e.dot_true.h, e.dot_true.w)) {
            white_square(g, overlay,
                         shifted(g.get_arrayback_dot(e.dot_true.h, e.dot_true.w).dot, ww, hh));
        }
    }
}

bool copy_movecir_ok(workspace& ws, const mouse_infoClass& anchor, point_i click) {
    lamp_grid& g = ws.grid();
    if (!ws.copy_dot() || !g.contains(anchor.h, anchor.w)) {
        return false;
    }
    const auto& a = g.get_arrayback_dot(anchor.h, anchor.w);
    const int dx = static_cast<int>(click.x - a.dot.x);
    const int dy = static_cast<int>(click.y - a.dot.y);
    const auto clip = entries(*ws.copy_dot());
    std::vector<mouse_infoClass> targets;
    // Every target is checked before any lamp is placed, so a blocked paste changes nothing.
    for (const auto& e : clip) {
        if (!g.contains(e.dot_true.h, e.dot_true.w)) {
            return false;
        }
        const auto t = g.get_mouse_info_set(
            shifted(g.get_arrayback_dot(e.dot_true.h, e.dot_true.w).dot, dx, dy));
        if (!target_free(g, t)) {
            return false;
        }
        targets.push_back(t);
    }
    for (std::size_t k = 0; k < clip.size(); ++k) {
        // The record is read from the lamp's source cell and then given the target's position.
        auto rec = g.get_arrayback_dot(clip[k].dot_true.h, clip[k].dot_true.w);
        const auto& target = g.get_arrayback_dot(targets[k].h, targets[k].w);
        rec.dot = target.dot;
        rec.dot_true = target.dot_true;
        rec.has_cir = true;
        rec.sel_bool = false;
        // The current controller's fill_cursor chooses which controller the pasted lamp joins; a
        // cursor outside the controller list leaves the current controller as it is.
        const auto cursor = ws.TController()[ws.current_controller()]->fill_cursor();
        if (cursor.tcontoller_n >= 1 &&
            cursor.tcontoller_n <= static_cast<int>(ws.TController().size())) {
            ws.current_controller() = cursor.tcontoller_n - 1;
        }
        // If append_record fails, the remaining lamps are not placed, but renumbering still runs
        // and the function returns true.
        if (!append_record(ws, rec)) {
            break;
        }
        // The cell is written only after the lamp has been appended to a controller.
        g.set_item(targets[k].h, targets[k].w, rec);
    }
    ws.tcontroller_cyc_zpbackdot();
    return true;
}

}  // namespace pixora
