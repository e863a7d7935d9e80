// Helpers shared by the selection, clipboard and delete operations.
#pragma once

#include <vector>

#include "editing/workspace.h"
#include "layout/bitmap_view.h"

namespace pixora {

TController_Class* controller_of(workspace& ws, const lamp_address& a);
// The controller slot holding the lamp of `cell`, or nullptr when the cell's
// address does not lead back to it.
const z_back_array_class* slot_of(workspace& ws, const z_back_array_class& cell);
// Writes a lamp into its controller slot without touching the assigned count.
void write_slot(workspace& ws, const z_back_array_class& rec);
// Surface pixel of a cell position relative to the canvas origin.
point_i absolute(const lamp_grid& g, point_f dot);
void white_square(const lamp_grid& g, const bitmap_view& overlay, point_i centre);
void clear_cell(lamp_grid& g, std::int64_t row, std::int64_t col);
// A target can take a lamp when it exists and holds no wired lamp outside the
// selection.
bool target_free(const lamp_grid& g, const mouse_infoClass& t);
// Lifts every lamp (by its cell), then drops each at its target keeping its
// address, and writes it back into its controller slot.
void relocate_lamps(workspace& ws, std::vector<z_back_array_class> lamps,
                    const std::vector<mouse_infoClass>& targets);

}  // namespace pixora
