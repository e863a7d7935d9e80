// Auto-wiring: a block spanned by two clicks is filled with lamps appended in
// walking order to the current controller, flowing over into the next port
// and the next controller.
#pragma once

#include "editing/walk_order.h"
#include "editing/workspace.h"

namespace pixora {

// The per-cell step: a free cell gets a lamp appended at the current
// controller's fill cursor (moving on to the next controller when it is
// full) and takes the record the controller stored. False when even a fresh
// controller cannot take the lamp, which ends the walk.
bool append_cell(workspace& ws, std::int64_t row, std::int64_t col);

// Appends `rec` at the current controller's cursor as the per-cell step does
// and returns the record the controller stored; false when no controller
// could take it.
bool append_record(workspace& ws, z_back_array_class& rec);

// Wires `block` in the given order and records the corner code.
void wire_block(workspace& ws, const cell_block& block, walk_pattern pattern, walk_corner corner);

// The block between two boundary indices; empty when either holds -1.
cell_block block_between(const mouse_infoClass& s, const mouse_infoClass& e);
// The start corner the second click chooses relative to the first.
walk_corner corner_between(const mouse_infoClass& s, const mouse_infoClass& e);

// Second click of an add tool (pattern code 1..4): stops without change when
// a boundary index is -1, else sets the corner code and wires the block.
void set_auto_m(workspace& ws, int pattern_code, const mouse_infoClass& s,
                const mouse_infoClass& e);
inline void set_auto_m1(workspace& ws, const mouse_infoClass& s, const mouse_infoClass& e) {
    set_auto_m(ws, 1, s, e);
}
inline void set_auto_m2(workspace& ws, const mouse_infoClass& s, const mouse_infoClass& e) {
    set_auto_m(ws, 2, s, e);
}
inline void set_auto_m3(workspace& ws, const mouse_infoClass& s, const mouse_infoClass& e) {
    set_auto_m(ws, 3, s, e);
}
inline void set_auto_m4(workspace& ws, const mouse_infoClass& s, const mouse_infoClass& e) {
    set_auto_m(ws, 4, s, e);
}

// One worker: a pattern and a fixed start corner over the block from s to e.
void run_add_worker(workspace& ws, int pattern_code, walk_corner corner, const mouse_infoClass& s,
                    const mouse_infoClass& e);

// The sixteen workers by name.
#define PIXORA_ADD_WORKER(name, code, corner)                                             \
    inline void name(workspace& ws, const mouse_infoClass& s, const mouse_infoClass& e) { \
        run_add_worker(ws, code, walk_corner::corner, s, e);                              \
    }
PIXORA_ADD_WORKER(set_auto_h_ltaddcir_s, 1, left_top)
PIXORA_ADD_WORKER(set_auto_h_rtaddcir_s, 1, right_top)
PIXORA_ADD_WORKER(set_auto_h_lbaddcir_s, 1, left_bottom)
PIXORA_ADD_WORKER(set_auto_h_rbaddcir_s, 1, right_bottom)
PIXORA_ADD_WORKER(set_auto_l_ltaddcir_s, 2, left_top)
PIXORA_ADD_WORKER(set_auto_l_rtaddcir_s, 2, right_top)
PIXORA_ADD_WORKER(set_auto_l_lbaddcir_s, 2, left_bottom)
PIXORA_ADD_WORKER(set_auto_l_rbaddcir_s, 2, right_bottom)
PIXORA_ADD_WORKER(set_auto_h_ltaddcir_z, 3, left_top)
PIXORA_ADD_WORKER(set_auto_h_rtaddcir_z, 3, right_top)
PIXORA_ADD_WORKER(set_auto_h_lbaddcir_z, 3, left_bottom)
PIXORA_ADD_WORKER(set_auto_h_rbaddcir_z, 3, right_bottom)
PIXORA_ADD_WORKER(set_auto_l_ltaddcir_z, 4, left_top)
PIXORA_ADD_WORKER(set_auto_l_rtaddcir_z, 4, right_top)
PIXORA_ADD_WORKER(set_auto_l_lbaddcir_z, 4, left_bottom)
PIXORA_ADD_WORKER(set_auto_l_rbaddcir_z, 4, right_bottom)
#undef PIXORA_ADD_WORKER

}  // namespace pixora
