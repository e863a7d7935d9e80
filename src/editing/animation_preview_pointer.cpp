// The pointer on the preview: middle-button pan, wheel zoom about the
// pointer, the cell under the pointer, and the right-click cancel.
#include <cmath>

#include "editing/animation_preview.h"
#include "editing/selection.h"
#include "frames/preview_geometry.h"

namespace pixora {

namespace {
constexpr int kPanKey = 2;  // the middle button's slot in the pointer state
}

// Bounds are inclusive, so a point exactly on the grid's right or bottom edge counts as over it.
bool animation_preview::over_grid(point_i p) {
    const z_canvas_class c = ws_.preview_surface().get_canvas();
    return p.x >= c.left_top.x && p.x <= c.left_top.x + c.can_w && p.y >= c.left_top.y &&
           p.y <= c.left_top.y + c.can_h;
}

void animation_preview::press(mouse_button b, point_i p) {
    if (b == mouse_button::right) {
        right_press();
    } else if (b == mouse_button::middle) {
        // A middle press while the pan is already running keeps the first start point.
        const auto st = ws_.preview_tools().get_mouse(kPanKey);
        if (st.key_count == 0) {
            hy_pp1_ = p;
            ws_.preview_tools().set_mouse({kPanKey, 1, st.key_type});
        }
    }
}

void animation_preview::move(point_i p) {
    // The pointer position is stored on every move, over the grid or not. The pan and the wheel
    // zoom both use it.
    hy_pp2_ = p;
    fit_surface();
    // Off the grid, the last cell info and status text stay unchanged.
    if (over_grid(p)) {
        {
            // The braces end the scope right after the lookup, before the status text is built.
            preview_geometry_scope scope(ws_.grid(), ws_.preview_surface());
            m_info_e_ = scope.grid().get_mouse_info(p);
        }
        status_ =
            m_info_e_.h == -1 || m_info_e_.w == -1
                ? "[行 列 无效]"
                : "[" + std::to_string(m_info_e_.h) + "行 , " + std::to_string(m_info_e_.w) + "列]";
    }
    if (ws_.preview_tools().get_mouse(kPanKey).key_count == 1) {
        pan_step();
    }
}

// hy_paly1: the grid follows the pointer; only the outline is drawn while
// the pan runs, the lamps come back when the button is released.
void animation_preview::pan_step() {
    auto c = ws_.preview_surface().get_canvas();
    // Moves left_top by the pointer's travel since the last step, truncated toward zero. For
    // example, left_top.x 10.6 with a move of 3 pixels gives 13.
    c.left_top = {std::trunc(c.left_top.x + float(hy_pp2_.x - hy_pp1_.x)),
                  std::trunc(c.left_top.y + float(hy_pp2_.y - hy_pp1_.y))};
    ws_.preview_surface().set_canvas(c);
    clear();
    draw_preview_outline(context(), surface_);
    // The next step measures from this point, so each step moves the grid only by the new travel.
    hy_pp1_ = hy_pp2_;
}

void animation_preview::release(mouse_button b, point_i p) {
    if (b != mouse_button::middle) {
        return;
    }
    // The pan slot goes back to zero presses and keeps its key_type.
    ws_.preview_tools().set_mouse({kPanKey, 0, ws_.preview_tools().get_mouse(kPanKey).key_type});
    clear();
    show();
}

void animation_preview::wheel(int delta) {
    // Uses integer division, so a delta of 120 zooms one step and any delta from -99 to 99 zooms
    // none.
    const int step = delta / 100;
    auto c = ws_.preview_surface().get_canvas();
    const double zoom = c.suofang + step;
    // The step is ignored when the zoom would reach 12. It is also ignored when cell size plus
    // spacing, times the zoom, is negative, which with non-negative sizes means a zoom below 0.
    if (!(zoom < kMaxZoom + 1 && (c.cir_size + c.jiange) * zoom >= 0)) {
        return;
    }
    fit_surface();
    {
        preview_geometry_scope scope(ws_.grid(), ws_.preview_surface());
        // left_top is computed at the last pointer position for the truncated new zoom, so the
        // grid zooms about the pointer. suofang itself is stored only after that.
        ws_.preview_surface().set_left_top(scope.grid().set_suof_toplP(hy_pp2_, std::trunc(zoom)));
    }
    c = ws_.preview_surface().get_canvas();
    c.suofang = zoom;
    ws_.preview_surface().set_canvas(c);
    clear();
    show();
}

void animation_preview::right_press() {
    // Empties the pointer state of both the preview and the design canvas, disarms the design tool
    // and clears the selection. All of this happens before the window's callback runs.
    ws_.preview_tools().set_mouse({0, 0, 0});
    ws_.design_tools().set_mouse({0, 0, 0});
    ws_.design_tools().set_key_down(key_lock::k_null);
    select_array_clear(ws_);
    if (cancelled_) {
        cancelled_();
    }
    clear();
    show();
}

}  // namespace pixora
