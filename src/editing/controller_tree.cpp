/*
 * Builds the design page's controller/port tree and the selection made from it, all from the
 * workspace's controller list. re_tree turns the port counts into texts. Choosing an item makes
 * that controller current, moves its fill cursor, and then replaces the selection with the lamps
 * of that port or of the whole controller. The tree indexes controllers from 0, while lamp
 * addresses and fill cursors number them from 1.
 */
#include "editing/controller_tree.h"

#include <algorithm>

#include "editing/selection.h"

namespace pixora {

std::optional<tree_place> next_lamp_place(workspace& ws) {
    auto& controllers = ws.TController();
    const int current = ws.current_controller();
    if (current < 0 || current >= static_cast<int>(controllers.size())) {
        return std::nullopt;
    }
    const lamp_address cursor = controllers[current]->fill_cursor();
    // The cursor names its controller by number; a fresh one may still read 0.
    const int controller = cursor.tcontoller_n >= 1 ? cursor.tcontoller_n - 1 : current;
    if (controller >= static_cast<int>(controllers.size()) || cursor.port_n < 0 ||
        cursor.port_n >= controllers[controller]->get_port_n()) {
        return std::nullopt;
    }
    return tree_place{controller, cursor.port_n};
}

std::vector<tree_controller> re_tree(workspace& ws) {
    std::vector<tree_controller> tree;
    // The controller count is stored with each step, not by the tree.
    const auto& list = ws.TController();
    for (std::size_t k = 0; k < list.size(); ++k) {
        // Each controller's text is the model name with its 1-based number, so the first one reads
        // "[1]".
        tree_controller item{ws.model_name() + "[" + std::to_string(k + 1) + "]", {}};
        for (int p = 0; p < list[k]->get_port_n(); ++p) {
            item.ports.push_back("端口" + std::to_string(p + 1) + ":" +
                                 std::to_string(list[k]->get_port_reality_count(p)) +
                                 (ws.ui_language() == language::big ? "點" : "点"));
        }
        tree.push_back(std::move(item));
    }
    return tree;
}

namespace {

bool valid_controller(workspace& ws, int controller) {
    return controller >= 0 && controller < static_cast<int>(ws.TController().size());
}

void select_port_lamps(workspace& ws, const TController_Class& ctl, int port) {
    // Takes the smaller of the real count and the port count, so no record past either is read.
    // Lamps whose cells lie outside the grid are skipped.
    const int count = std::min(ctl.get_port_reality_count(port), ctl.get_port_count(port));
    for (int k = 0; k < count; ++k) {
        const auto& rec = ctl.item_ref(port, k);
        if (rec.has_cir && ws.grid().contains(rec.dot_true.h, rec.dot_true.w)) {
            select_lamp(ws, rec.dot_true.h, rec.dot_true.w);
        }
    }
}

}  // namespace

// Expects current_controller() to be a valid index. The selection is cleared even when the port is
// out of range.
void set_tree_select_port_cir(workspace& ws, int port) {
    select_array_clear(ws);
    const TController_Class& ctl = *ws.TController()[ws.current_controller()];
    if (port >= 0 && port < ctl.get_port_n()) {
        select_port_lamps(ws, ctl, port);
    }
}

void set_tree_select_cir(workspace& ws) {
    select_array_clear(ws);
    const TController_Class& ctl = *ws.TController()[ws.current_controller()];
    for (int p = 0; p < ctl.get_port_n(); ++p) {
        select_port_lamps(ws, ctl, p);
    }
}

void choose_port_item(workspace& ws, int controller, int port) {
    if (!valid_controller(ws, controller)) {
        return;
    }
    // The controller becomes current even when the port then turns out to be invalid.
    ws.current_controller() = controller;
    TController_Class& ctl = *ws.TController()[controller];
    if (port < 0 || port >= ctl.get_port_n()) {
        return;
    }
    // Places the fill cursor after the port's last real lamp, naming the controller by its 1-based
    // number.
    ctl.set_fill_cursor(controller + 1, port, ctl.get_port_reality_count(port));
    set_tree_select_port_cir(ws, port);
}

void choose_controller_item(workspace& ws, int controller) {
    if (!valid_controller(ws, controller)) {
        return;
    }
    ws.current_controller() = controller;
    ws.cursor_to_last_used_port(controller);
    set_tree_select_cir(ws);
}

void draw_wiring_lines(workspace& ws, const bitmap_view& bmp, int hint_a, int hint_b) {
    ws.wiring().draw(ws.grid(), ws.TController(), bmp, hint_a, hint_b);
}

}  // namespace pixora
