// Helpers shared by the selection, clipboard and delete operations.
#pragma once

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

}  // namespace pixora
