// Deleting lamps.
#include <algorithm>

#include "editing/selection.h"
#include "editing/selection_internal.h"

namespace pixora {

void remove_lamp(workspace& ws, std::int64_t row, std::int64_t col) {
    lamp_grid& g = ws.grid();
    const auto cell = g.get_arrayback_dot(row, col);
    if (!cell.has_cir) {
        return;
    }
    // The lamp is found through its address: after a pan or a zoom the cell's
    // position differs from the controller's copy, so matching whole records
    // would miss it and leave it in the port.
    TController_Class* ctl = controller_of(ws, cell.t_array_num);
    if (ctl != nullptr && cell.t_array_num.port_n >= 0 &&
        cell.t_array_num.port_n < ctl->get_port_n()) {
        const int port = cell.t_array_num.port_n;
        const auto& list = ctl->port(port);
        const auto it = std::find_if(list.begin(), list.end(),
                                     [&](const auto& s) { return s.dot_true == cell.dot_true; });
        if (it != list.end()) {
            const z_back_array_class stored = *it;
            ctl->del_port_pix(port, stored);
        }
    }
    clear_cell(g, row, col);
}

void delete_selection(workspace& ws) {
    const std::vector<z_back_array_class> lamps = selection(ws).port(0);
    select_array_clear(ws);
    for (const auto& e : lamps) {
        remove_lamp(ws, e.dot_true.h, e.dot_true.w);
    }
    ws.tcontroller_cyc_zpbackdot();
}

bool key_left_delcir(workspace& ws, point_i p) {
    lamp_grid& g = ws.grid();
    const auto hit = g.get_mouse_info_set(p);
    if (!g.contains(hit.h, hit.w) || !g.get_arrayback_dot(hit.h, hit.w).has_cir) {
        return false;
    }
    remove_lamp(ws, hit.h, hit.w);
    ws.tcontroller_cyc_zpbackdot();
    return true;
}

void keydown_del_twopress(workspace& ws, const cell_block& band) {
    // Renumbering once after the whole band gives the same addresses as
    // renumbering after every lamp: removals only close gaps within ports.
    bool removed = false;
    for (std::int64_t r = band.top; r < band.bottom; ++r) {
        for (std::int64_t c = band.left; c < band.right; ++c) {
            if (ws.grid().get_arrayback_dot(r, c).has_cir) {
                remove_lamp(ws, r, c);
                removed = true;
            }
        }
    }
    if (removed) {
        ws.tcontroller_cyc_zpbackdot();
    }
}

}  // namespace pixora
