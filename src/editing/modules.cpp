/*
 * Arms and places modules, which are rectangular blocks of wired lamps stamped with one click. arm
 * stores the clamped size and the pattern and corner codes in the editor state, and builds an
 * outline grid with every lamp lit. move_addmk redraws that outline on the overlay as the pointer
 * moves. place may first open a fresh port, then reads the codes back and hands the block to
 * run_module_worker. That worker refuses blocks off the grid or over wired lamps and walks the
 * rest, appending each cell.
 */
#include "editing/modules.h"

#include <algorithm>

#include "editing/wiring.h"

namespace pixora {

void module_settings::check_pattern(int index) {
    for (int k = 0; k < 4; ++k) {
        patterns[k] = k == index;
    }
}

void module_tool::arm(workspace& ws, const module_settings& s) {
    ws.design_tools().set_mouse({0, 0, 0});
    ws.design_tools().set_key_down(key_lock::k_mk);
    // Sizes are clamped: 0 becomes 1 and 5000 becomes 1000.
    rows_ = std::clamp(s.rows, 1, 1000);
    cols_ = std::clamp(s.cols, 1, 1000);
    own_port_ = s.own_port;
    auto canvas = ws.design_surface().get_canvas();
    canvas.h = rows_;
    canvas.w = cols_;
    outline_ = std::make_unique<lamp_grid>();
    outline_->set_p_zcanvas(canvas);
    outline_->set_bakdot();
    // When several patterns are checked, the last one wins. When none is checked, the earlier code
    // stays.
    for (int k = 0; k < 4; ++k) {
        if (s.patterns[k]) {
            ws.design_tools().set_auto_layer_type_fx(k + 1);
        }
    }
    ws.design_tools().set_mk_port_dir(s.potrt_dir);
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            auto& cell = outline_->cell(r, c);
            cell.has_cir = true;
            cell.dotcolor = make_argb(255, 255, 255);
            cell.dot_true = {r, c};
        }
    }
}

void module_tool::move_addmk(workspace& ws, const bitmap_view& overlay, point_i pointer,
                             const mouse_infoClass& cell) {
    if (!outline_) {
        return;
    }
    auto canvas = outline_->get_p_zcanvas();
    const auto main = ws.design_surface().get_canvas();
    // The outline takes the main canvas's zoom and window size on each move, so its lamps are
    // sized like the grid's.
    canvas.suofang = main.suofang;
    canvas.w_width = main.w_width;
    canvas.w_height = main.w_height;
    canvas.left_top = {static_cast<float>(pointer.x), static_cast<float>(pointer.y)};
    const lamp_grid& g = ws.grid();
    // With a cell under the pointer, the outline snaps to that cell's position on the main canvas
    // instead of following the raw pointer.
    if (g.contains(cell.h, cell.w)) {
        const point_f dot = g.get_arrayback_dot(cell.h, cell.w).dot;
        canvas.left_top = {main.left_top.x + dot.x, main.left_top.y + dot.y};
    }
    outline_->set_p_zcanvas(canvas);
    outline_->place_cells();
    overlay.fill(0);
    outline_->display_bakdot(overlay, make_argb(255, 255, 255), 0);
}

bool has_cir_bool(workspace& ws, const mouse_infoClass& t, int rows, int cols) {
    const lamp_grid& g = ws.grid();
    // Leaving the grid counts as a collision. On a 10-column grid, w 8 with 3 columns reaches 11 >
    // 10, so it is refused.
    if (t.h < 0 || t.w < 0 || t.h + rows > g.rows() || t.w + cols > g.cols()) {
        return true;
    }
    for (std::int64_t r = t.h; r < t.h + rows; ++r) {
        for (std::int64_t c = t.w; c < t.w + cols; ++c) {
            if (g.get_arrayback_dot(r, c).has_cir) {
                return true;
            }
        }
    }
    return false;
}

bool run_module_worker(workspace& ws, int pattern_code, walk_corner corner,
                       const mouse_infoClass& t, int rows, int cols) {
    if (t.h == -1 || t.w == -1 || ws.TController().empty()) {
        return false;
    }
    // The corner code is set on the current controller before the collision test, so a refused
    // placement still leaves it set.
    ws.TController()[ws.current_controller()]->set_auto_layer_type_fx(static_cast<int>(corner));
    if (has_cir_bool(ws, t, rows, cols)) {
        return false;
    }
    // The block's end bounds are exclusive: rows t.h to t.h+rows-1.
    walk_block({t.h, t.w, t.h + rows, t.w + cols}, pattern_of_code(pattern_code), corner,
               [&](std::int64_t r, std::int64_t c) { return append_cell(ws, r, c); });
    return true;
}

namespace {

// "独立端口": a module never shares a port with lamps placed before it.
void move_to_fresh_port(workspace& ws) {
    // Moves only when the cursor's port already holds lamps (pix > 0). It goes to the next port if
    // there is one; after the last port (port_n - 1) it adds a controller.
    auto now = ws.TController()[ws.current_controller()]->fill_cursor();
    if (now.pix > 0) {
        if (now.port_n + 1 < ws.params().port_n) {
            now = {now.tcontoller_n, now.port_n + 1, 0};
        } else {
            ws.add_tcontroller(false);
            now = ws.TController()[ws.current_controller()]->fill_cursor();
        }
    }
    // The cursor names the controller by its 1-based number.
    ws.TController()[ws.current_controller()]->set_fill_cursor(ws.current_controller() + 1,
                                                               now.port_n, now.pix);
}

}  // namespace

bool module_tool::place(workspace& ws, const mouse_infoClass& top_left) {
    if (ws.TController().empty()) {
        return false;
    }
    if (own_port_) {
        move_to_fresh_port(ws);
    }
    const int pattern = ws.design_tools().get_auto_layer_type_fx();
    const int corner = ws.design_tools().get_mk_port_dir();
    // Codes outside 1..4 refuse the placement, but any move to a fresh port above has already
    // happened.
    if (pattern < 1 || pattern > 4 || corner < 1 || corner > 4) {
        return false;
    }
    return run_module_worker(ws, pattern, static_cast<walk_corner>(corner), top_left, rows_, cols_);
}

}  // namespace pixora
