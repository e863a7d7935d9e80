#include "editing/controller_tree.h"

#include <algorithm>

#include "editing/selection.h"

namespace pixora {

std::vector<tree_controller> re_tree(workspace& ws) {
    std::vector<tree_controller> tree;
    const auto& list = ws.TController();
    if (ws.has_project()) {
        ws.project_db().set_int("config", "Tcontroller_all",
                                static_cast<std::int64_t>(list.size()));
    }
    for (std::size_t k = 0; k < list.size(); ++k) {
        tree_controller item{ws.Tcontroller_name() + "[" + std::to_string(k + 1) + "]", {}};
        for (int p = 0; p < list[k]->get_port_n(); ++p) {
            item.ports.push_back("端口" + std::to_string(p + 1) + ":" +
                                 std::to_string(list[k]->get_port_reality_count(p)) + "点");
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
    const int count = std::min(ctl.get_port_reality_count(port), ctl.get_port_count(port));
    for (int k = 0; k < count; ++k) {
        const auto& rec = ctl.item_ref(port, k);
        if (rec.has_cir && ws.z_pbackdot().contains(rec.dot_true.h, rec.dot_true.w)) {
            select_lamp(ws, rec.dot_true.h, rec.dot_true.w);
        }
    }
}

}  // namespace

void set_tree_select_port_cir(workspace& ws, int port) {
    select_array_clear(ws);
    const TController_Class& ctl = *ws.TController()[ws.Tcontroller_N()];
    if (port >= 0 && port < ctl.get_port_n()) {
        select_port_lamps(ws, ctl, port);
    }
}

void set_tree_select_cir(workspace& ws) {
    select_array_clear(ws);
    const TController_Class& ctl = *ws.TController()[ws.Tcontroller_N()];
    for (int p = 0; p < ctl.get_port_n(); ++p) {
        select_port_lamps(ws, ctl, p);
    }
}

void choose_port_item(workspace& ws, int controller, int port) {
    if (!valid_controller(ws, controller)) {
        return;
    }
    ws.Tcontroller_N() = controller;
    TController_Class& ctl = *ws.TController()[controller];
    if (port < 0 || port >= ctl.get_port_n()) {
        return;
    }
    ctl.set_now(controller + 1, port, ctl.get_port_reality_count(port));
    set_tree_select_port_cir(ws, port);
}

void choose_controller_item(workspace& ws, int controller) {
    if (!valid_controller(ws, controller)) {
        return;
    }
    ws.Tcontroller_N() = controller;
    ws.cursor_to_last_used_port(controller);
    set_tree_select_cir(ws);
}

void draw_wiring_lines(workspace& ws, const bitmap_view& bmp, int hint_a, int hint_b) {
    const Tp_back_dot& g = ws.z_pbackdot();
    const auto lt = g.get_p_zcanvas().left_top;
    const auto position = [&](const z_back_array_class& lamp) {
        const auto& cell = g.get_arrayback_dot(lamp.dot_true.h, lamp.dot_true.w);
        return point_i{static_cast<int>(cell.dot.x + lt.x), static_cast<int>(cell.dot.y + lt.y)};
    };
    const bool white_selected = hint_a == -1 && hint_b == -1;
    for (const auto& ctl : ws.TController()) {
        for (int p = 0; p < ctl->get_port_n(); ++p) {
            const int count = std::min(ctl->get_port_reality_count(p), ctl->get_port_count(p));
            for (int l = 0; l + 1 < count; ++l) {
                const auto& a = ctl->item_ref(p, l);
                const auto& b = ctl->item_ref(p, l + 1);
                if (!a.has_cir || !b.has_cir || !g.contains(a.dot_true.h, a.dot_true.w) ||
                    !g.contains(b.dot_true.h, b.dot_true.w)) {
                    continue;
                }
                const bool selected = a.sel_bool || b.sel_bool;
                if (selected && !white_selected) {
                    continue;
                }
                const point_i pa = position(a);
                const point_i pb = position(b);
                // A segment wholly beside the bitmap draws nothing: skip it
                // without walking its pixels.
                if (std::max(pa.x, pb.x) < 0 || std::max(pa.y, pb.y) < 0 ||
                    std::min(pa.x, pb.x) >= bmp.width() || std::min(pa.y, pb.y) >= bmp.height()) {
                    continue;
                }
                g.DrawLine(bmp, pa, pb, selected ? make_argb(255, 255, 255) : a.dotcolor);
            }
        }
    }
}

}  // namespace pixora
