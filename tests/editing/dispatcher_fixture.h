// A project on a 400 x 300 design surface with its dispatcher, and points
// on the surface for cells and cell boundaries.
#pragma once

#include "editing/canvas_dispatcher.h"
#include "editing/canvas_redraw.h"
#include "layout/bitmap_view.h"
#include "workspace_fixture.h"

namespace pixora::test {

class dispatcher_fixture : public workspace_fixture {
  protected:
    std::unique_ptr<workspace> ws;
    std::unique_ptr<canvas_dispatcher> d;
    owned_bitmap canvas{400, 300};
    owned_bitmap overlay{400, 300};
    int tree_rebuilds = 0;

    void open_project(const std::string& name, const std::string& model = "QK-SD-1", int rows = 12,
                      int cols = 16, int port_points = 512) {
        ws = std::make_unique<workspace>();
        ws->set_design_surface(400, 300);
        ASSERT_TRUE(create(*ws, request(name, model, 0, port_points, rows, cols)).ok);
        d = std::make_unique<canvas_dispatcher>(*ws);
        d->set_surfaces(canvas.view(), overlay.view());
        d->on_tree_changed([this] { ++tree_rebuilds; });
        d->redraw();
    }

    // Closes the project and opens it again, as a new run of the program would.
    void reopen() {
        const auto cc = ws->p_save_filename();
        d.reset();
        ws.reset();
        ws = std::make_unique<workspace>();
        ws->set_design_surface(400, 300);
        ws->open_p(cc);
        d = std::make_unique<canvas_dispatcher>(*ws);
        d->set_surfaces(canvas.view(), overlay.view());
        d->on_tree_changed([this] { ++tree_rebuilds; });
        d->redraw();
    }

    point_f origin() const { return ws->design_surface().get_canvas().left_top; }
    int pitch() const {
        const auto c = ws->design_surface().get_canvas();
        return static_cast<int>(c.pitch() * c.suofang);
    }
    // The centre of a cell on the surface.
    point_i at(int row, int col) const {
        sync_design_grid(*ws);
        const auto dot = ws->grid().get_arrayback_dot(row, col).dot;
        return {static_cast<int>(origin().x + dot.x), static_cast<int>(origin().y + dot.y)};
    }
    // A point whose boundary index is (row, col).
    point_i boundary(int row, int col) const {
        const auto o = origin();
        return {
            col == 0 ? static_cast<int>(o.x) - 2 : static_cast<int>(o.x) + (col - 1) * pitch() + 1,
            row == 0 ? static_cast<int>(o.y) - 2 : static_cast<int>(o.y) + (row - 1) * pitch() + 1};
    }
    void click(point_i p) {
        d->move(p);
        d->press(mouse_button::left, p);
        d->release(mouse_button::left, p);
    }
    const z_back_array_class& cell(int r, int c) const {
        return ws->grid().get_arrayback_dot(r, c);
    }
    int wired() const {
        int n = 0;
        for (const auto& c : ws->grid().cells()) {
            n += c.has_cir;
        }
        return n;
    }
    // Wires rows [r0, r1) x columns [c0, c1) with the S-by-rows tool.
    void span(int r0, int c0, int r1, int c1, int pattern = 1) {
        d->choose_pattern(pattern);
        click(boundary(r0, c0));
        d->move(boundary(r1, c1));
        click(boundary(r1, c1));
    }
};

}  // namespace pixora::test
