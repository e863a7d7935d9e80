/*
 * Copies a frame's 4-byte cell records into a lamp grid. The columns are split into the bands from
 * preview_bands, with one jthread per band when there is more than one. Each band covers every row
 * but only its own columns, so no two threads write the same cell. copy_frame_to_grid joins every
 * worker before it returns.
 */
#include "frames/preview_bands.h"

#include <string>
#include <system_error>
#include <thread>

#include "frames/frame_error.h"

namespace pixora {

namespace {

void copy_band(lamp_grid& grid, const column_band& band, std::span<const std::uint8_t> frame) {
    // An empty band copies nothing.
    if (band.last < band.first) {
        return;
    }
    const std::size_t cols = static_cast<std::size_t>(grid.cols());
    const std::size_t width = static_cast<std::size_t>(band.last - band.first) + 1;
    for (int r = 0; r < grid.rows(); ++r) {
        // Cells of one row lie side by side, so a band row is one run.
        z_back_array_class* cell = &grid.view_cell(r, band.first);
        // Gives the offset of cell (r, band.first): with r = 2, cols = 10 and first = 3 it is (20
        // + 3) * 4 = 92.
        const std::uint8_t* src = frame.data() + (r * cols + band.first) * 4;
        for (std::size_t k = 0; k < width; ++k, src += 4) {
            cell[k].dis_clor = {src[0], src[1], src[2], src[3]};
        }
    }
}

}  // namespace

int preview_worker_count(int rows, int cols) {
    if (rows <= 0 || cols <= 0) {
        return 0;
    }
    const std::int64_t cells = std::int64_t{rows} * cols;
    // Divides rounding up: 120000 cells give (120000 + 49999) / 50000 = 3 workers.
    return static_cast<int>((cells + kCellsPerPreviewWorker - 1) / kCellsPerPreviewWorker);
}

std::vector<column_band> preview_bands(int rows, int cols) {
    const int n = preview_worker_count(rows, cols);
    std::vector<column_band> bands;
    bands.reserve(static_cast<std::size_t>(n));
    // With cols 10 and n 3, b is 3 and the bands are 0-2, 3-5 and 6-9. When n exceeds cols, b is
    // 0, every band but the last is empty, and the last band covers all columns.
    const int b = n > 0 ? cols / n : 0;
    for (int zz = 0; zz < n; ++zz) {
        bands.push_back({zz * b, zz == n - 1 ? cols - 1 : (zz + 1) * b - 1});
    }
    return bands;
}

void copy_frame_to_grid(lamp_grid& grid, std::span<const std::uint8_t> frame) {
    // The product is 64-bit, so large grids do not overflow int here.
    const std::uint64_t want = std::uint64_t(grid.rows()) * std::uint64_t(grid.cols()) * 4;
    if (frame.size() != want) {
        throw frame_error("A frame of " + std::to_string(frame.size()) +
                          " bytes does not fit a lamp grid of " + std::to_string(grid.rows()) +
                          " x " + std::to_string(grid.cols()) + " cells (" + std::to_string(want) +
                          " bytes)");
    }
    const std::vector<column_band> bands = preview_bands(grid.rows(), grid.cols());
    // A single band is copied on this thread, with no worker started.
    if (bands.size() == 1) {
        copy_band(grid, bands.front(), frame);
        return;
    }
    std::vector<std::jthread> workers;
    workers.reserve(bands.size());
    for (const column_band& band : bands) {
        try {
            // band and the span are captured by value and the grid by reference. The grid outlives
            // the workers because they are all joined below.
            workers.emplace_back([&grid, band, frame] { copy_band(grid, band, frame); });
        } catch (const std::system_error&) {
            // Out of threads: this band is copied here instead; the frame is
            // still shown whole.
            copy_band(grid, band, frame);
        }
    }
    for (std::jthread& w : workers) {
        w.join();
    }
}

}  // namespace pixora
