// Modules: fixed-size wired blocks stamped onto the grid with one click,
// walked in the same orders as the auto-wiring.
#pragma once

#include <array>
#include <memory>

#include "editing/walk_order.h"
#include "editing/workspace.h"
#include "layout/bitmap_view.h"

namespace pixora {

// The module dialog's settings, kept between showings.
struct module_settings {
    int rows = 32;                                            // 1..1000
    int cols = 32;                                            // 1..1000
    int potrt_dir = 1;                                        // start corner 1..4
    std::array<bool, 4> patterns{true, false, false, false};  // S rows, S cols, Z rows, Z cols
    bool own_port = false;                                    // "独立端口"

    // Checking one pattern box clears the other three.
    void check_pattern(int index);
};

// The armed module tool: its size, its outline grid and whether each module
// starts on a fresh port.
class module_tool {
  public:
    // Confirm of the dialog: pattern and corner codes into the editor state,
    // the outline grid built from the main canvas.
    void arm(workspace& ws, const module_settings& settings);
    bool armed() const { return outline_ != nullptr; }
    int rows() const { return rows_; }
    int cols() const { return cols_; }

    // The white outline on a cleared overlay, its top-left lamp on the cell a
    // click would place it at (`cell`), so it covers the cells it will fill;
    // at the pointer when no cell is under it.
    void move_addmk(workspace& ws, const bitmap_view& overlay, point_i pointer,
                    const mouse_infoClass& cell);
    // Places one module with its top-left lamp on `top_left`; false when
    // nothing was placed.
    bool place(workspace& ws, const mouse_infoClass& top_left);

  private:
    std::unique_ptr<lamp_grid> outline_;
    int rows_ = 0;
    int cols_ = 0;
    bool own_port_ = false;
};

// True when a rows x cols module at `top_left` leaves the grid or covers a wired lamp.
bool has_cir_bool(workspace& ws, const mouse_infoClass& top_left, int rows, int cols);

// One module worker: pattern code 1..4, corner code 1..4.
bool run_module_worker(workspace& ws, int pattern_code, walk_corner corner,
                       const mouse_infoClass& top_left, int rows, int cols);

#define PIXORA_MODULE_WORKER(name, code, corner)                                    \
    inline bool name(workspace& ws, const mouse_infoClass& t, int rows, int cols) { \
        return run_module_worker(ws, code, walk_corner::corner, t, rows, cols);     \
    }
PIXORA_MODULE_WORKER(set_mk_h_ltaddcir_s, 1, left_top)
PIXORA_MODULE_WORKER(set_mk_h_rtaddcir_s, 1, right_top)
PIXORA_MODULE_WORKER(set_mk_h_lbaddcir_s, 1, left_bottom)
PIXORA_MODULE_WORKER(set_mk_h_rbaddcir_s, 1, right_bottom)
PIXORA_MODULE_WORKER(set_mk_l_ltaddcir_s, 2, left_top)
PIXORA_MODULE_WORKER(set_mk_l_rtaddcir_s, 2, right_top)
PIXORA_MODULE_WORKER(set_mk_l_lbaddcir_s, 2, left_bottom)
PIXORA_MODULE_WORKER(set_mk_l_rbaddcir_s, 2, right_bottom)
PIXORA_MODULE_WORKER(set_mk_h_ltaddcir_z, 3, left_top)
PIXORA_MODULE_WORKER(set_mk_h_rtaddcir_z, 3, right_top)
PIXORA_MODULE_WORKER(set_mk_h_lbaddcir_z, 3, left_bottom)
PIXORA_MODULE_WORKER(set_mk_h_rbaddcir_z, 3, right_bottom)
PIXORA_MODULE_WORKER(set_mk_l_ltaddcir_z, 4, left_top)
PIXORA_MODULE_WORKER(set_mk_l_rtaddcir_z, 4, right_top)
PIXORA_MODULE_WORKER(set_mk_l_lbaddcir_z, 4, left_bottom)
PIXORA_MODULE_WORKER(set_mk_l_rbaddcir_z, 4, right_bottom)
#undef PIXORA_MODULE_WORKER

}  // namespace pixora
