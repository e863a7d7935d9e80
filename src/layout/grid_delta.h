// What an edit changed in the lamp grid, in the two forms it is stored in: an
// undo state (the changed cells' content XOR-ed, old with new, so that one
// file steps either way) and a patch of the grid file (the changed cells' new
// records, a byte patch as byte_patch.h writes it).
//
// An undo state is a list of runs of neighbouring changed cells: first cell,
// cell count and the run's byte length (8 bytes each, little-endian), then
// per cell a 64-bit mask of the record bytes that changed and those bytes'
// XOR, in order; so an edit costs what it changed, down to the byte.
//
// Only a cell's layout content counts: where it is drawn (`dot`, `display`),
// whether it is selected and the preview colour it shows (`dis_clor`) are view
// state, left as they are when a state is stepped to.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <vector>

#include "layout/byte_patch.h"
#include "layout/changed_cell.h"
#include "layout/grid_file.h"
#include "layout/records.h"

namespace pixora {

// The record with its view state cleared, as the undo states compare it.
cell_bytes layout_bytes(const z_back_array_class& cell);
bool same_layout(const z_back_array_class& a, const z_back_array_class& b);
// The layout content of `layout` with the view state of `view`, unselected.
z_back_array_class with_view_of(z_back_array_class layout, const z_back_array_class& view);

// The undo state of `changes` (in ascending index order) against `cells`.
std::vector<std::uint8_t> undo_delta(const std::vector<cell_change>& changes,
                                     const std::vector<z_back_array_class>& cells);
// The grid file patch that writes the records of `cells` at `indices`
// (ascending, each once).
byte_patch grid_file_patch(const std::vector<std::size_t>& indices,
                           const std::vector<z_back_array_class>& cells);
// The cells an undo state read from `file` changes, ascending.
std::vector<std::size_t> delta_cells(std::span<const std::uint8_t> delta, std::size_t cells,
                                     const std::filesystem::path& file);

// Steps `cells` across an undo state read from `file`, in either direction.
// A record that does not fit the grid throws io_error and changes nothing.
void step_across_delta(std::span<const std::uint8_t> delta, std::vector<z_back_array_class>& cells,
                       std::size_t cols, const std::filesystem::path& file);
// Writes the records of a grid file patch (read from `file`) into `cells`.
void apply_grid_patch(std::span<const std::uint8_t> patch, std::vector<z_back_array_class>& cells,
                      const std::filesystem::path& file);

}  // namespace pixora
