// Copying one frame into the lamp grid's play colours. Large grids are split
// into bands of whole columns, one worker thread per started block of 50000
// cells, so a frame of a big layout is spread over the machine's cores.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "layout/lamp_grid.h"

namespace pixora {

inline constexpr std::int64_t kCellsPerPreviewWorker = 50000;

// Columns first .. last of every row (inclusive; empty when last < first).
struct column_band {
    int first = 0;
    int last = -1;
    friend bool operator==(const column_band&, const column_band&) = default;
};

// ceil(rows * cols / 50000): 0 for an empty grid.
int preview_worker_count(int rows, int cols);

// One band per worker: B = cols div N columns each, the last band running on
// to the last column.
std::vector<column_band> preview_bands(int rows, int cols);

// Sets every cell's dis_clor to its 4-byte record (R, G, B, W) of `frame`,
// cell (r, c) at byte (r * cols + c) * 4. Throws frame_error when `frame` is
// not rows * cols * 4 bytes long. Workers write disjoint cells; nothing else
// may touch the grid meanwhile.
void copy_frame_to_grid(lamp_grid& grid, std::span<const std::uint8_t> frame);

}  // namespace pixora
