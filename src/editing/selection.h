// Selecting, moving, copying, cutting, pasting and deleting wired lamps, and
// stepping through the saved grid states.
#pragma once

#include <optional>

#include "editing/walk_order.h"
#include "editing/workspace.h"
#include "layout/bitmap_view.h"

namespace pixora {

// The selection: port 0 of the first selection buffer.
TController_Class& selection(workspace& ws);
bool selection_empty(workspace& ws);

// Marks a wired lamp selected in its cell and its controller and appends a
// white copy to the selection.
void select_lamp(workspace& ws, std::int64_t row, std::int64_t col);
void select_array_clear(workspace& ws);
// Selects every wired lamp of the band, row by row.
void set_select_cir(workspace& ws, const cell_block& band);

// First click of the select tool.
enum class pick_result { taken_back, band, grabbed, done };
pick_result key_left_selectcir(workspace& ws, point_i p, z_back_array_class& grabbed);

// Moves the selection so that the grabbed lamp lands under `click`; all or
// nothing. The caller empties the selection afterwards.
bool select_movecir_ok(workspace& ws, const z_back_array_class& grabbed, point_i click);
void display_select_cir_mov(workspace& ws, const bitmap_view& overlay,
                            const z_back_array_class& grabbed, point_i pointer);

void copy_selection(workspace& ws);
void cut_selection(workspace& ws);
// The clipboard's anchor cell (smallest row and column); nullopt when empty.
std::optional<mouse_infoClass> select_get_lefttop_pix(workspace& ws);
bool copy_movecir_ok(workspace& ws, const mouse_infoClass& anchor, point_i click);
void display_pase_cir_mov(workspace& ws, const bitmap_view& overlay, const mouse_infoClass& anchor,
                          point_i pointer);

// Removes one wired lamp from its port and clears its cell (no renumbering).
void remove_lamp(workspace& ws, std::int64_t row, std::int64_t col);
// "删除" with a selection: removes every selected lamp and renumbers.
void delete_selection(workspace& ws);
// First click of the delete tool: true when it removed a lamp (and
// renumbered), false when it starts a band.
bool key_left_delcir(workspace& ws, point_i p);
// Removes every wired lamp of the band, renumbering once at the end.
void keydown_del_twopress(workspace& ws, const cell_block& band);

}  // namespace pixora
