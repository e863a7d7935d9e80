// A workspace with the delivered databases in a temporary folder, and a way to
// make a project and wire a few lamps the way the canvas tools do.
#pragma once

#include <gtest/gtest.h>

#include "editing/new_project.h"
#include "editing/workspace.h"
#include "project/catalog.h"
#include "support/delivered_files.h"

namespace pixora::test {

class workspace_fixture : public ::testing::Test {
  protected:
    delivered_files files;
    temp_dir projects;

    new_project_request request(const std::string& name, const std::string& model = "QK-SD-4",
                                int lamp_type = 0, int port_points = 512, int rows = 8,
                                int cols = 8) {
        new_project_request r;
        r.rows = rows;
        r.cols = cols;
        r.model = model;
        r.lamp_type = lamp_type;
        r.port_points = port_points;
        r.ic_text = "WS2811/2812";
        r.path = projects / (name + ".cc");
        r.note = "note of " + name;
        return r;
    }

    new_project_result create(workspace& ws, const new_project_request& r) {
        catalog cat(ws.settings());
        return confirm_new_project(ws, cat, r);
    }

    // Appends the first `n` cells of the grid, row by row, to the current
    // controller, overflowing into new controllers as the wiring tools do.
    static void wire(workspace& ws, int n) {
        auto& g = ws.grid();
        int done = 0;
        for (int r = 0; r < g.rows() && done < n; ++r) {
            for (int c = 0; c < g.cols() && done < n; ++c, ++done) {
                if (g.get_arrayback_dot(r, c).has_cir) {
                    continue;
                }
                auto rec = g.get_arrayback_dot(r, c);
                rec.has_cir = true;
                auto* ctl = ws.TController()[ws.current_controller()].get();
                const auto now = ctl->fill_cursor();
                ctl->set_fill_cursor(ws.current_controller() + 1, now.port_n, now.pix);
                if (!ctl->item(rec)) {
                    ws.add_tcontroller(false);
                    ctl = ws.TController()[ws.current_controller()].get();
                    const auto next = ctl->fill_cursor();
                    ctl->set_fill_cursor(ws.current_controller() + 1, next.port_n, next.pix);
                    ASSERT_TRUE(ctl->item(rec));
                }
                const auto& a = ctl->fill_cursor();
                g.set_item(r, c, ctl->get_item(a.port_n, a.pix - 1));
            }
        }
    }
};

}  // namespace pixora::test
