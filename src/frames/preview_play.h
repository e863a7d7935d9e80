// Showing frames on the preview: reading the frame under the timeline slider
// into the lamps' play colours and drawing the lamps, the redraw from the
// current colours, the pictures pushed by the text source, and the playback
// step that wraps from the last frame to the first.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "layout/bitmap_view.h"
#include "layout/lamp_grid.h"
#include "layout/tp_data.h"

namespace pixora {

// What showing a frame works on; the owner of the project fills it in.
struct preview_context {
    lamp_grid& grid;    // grid, shared with the design canvas
    TP_data& geometry;  // preview_surface, the preview's own zoom and offset
    int rows = 0;       // h and w of the design canvas: the frame's shape
    int cols = 0;
    int layer = 0;                         // list_RGBWY_p of the design canvas: 0 RGB, 1 W, 2 Y
    std::filesystem::path project_folder;  // empty while no project is open
};

// preview_frame: shows frame `frame` (the slider value). Reads it with one
// positioned read into the lamps' play colours, then draws the lamps and,
// unless `playing`, the grey outline. Without a frame file (or a project) the
// lamps keep their colours; a frame past the end of the file, or a negative
// one, shows every lamp black. Throws frame_error when the grid's shape is
// not the frame's or the file cannot be read.
void preview_frame(const preview_context& ctx, const bitmap_view& bmp, std::int64_t frame,
                   bool playing);

// preview_lamps: the lamps in their current colours, plus the outline unless
// `playing`; the frame file is not read.
void preview_lamps(const preview_context& ctx, const bitmap_view& bmp, bool playing);

// preview_cells: takes rows * cols records of 4 bytes (R, G, B, W), row-major, as
// the lamps' colours and draws the lamps without the outline. Throws
// frame_error when `cells` has another size.
void preview_cells(const preview_context& ctx, const bitmap_view& bmp,
                   std::span<const std::uint8_t> cells);

// The outline alone, as a pan step shows it.
void draw_preview_outline(const preview_context& ctx, const bitmap_view& bmp);

// The playback step's next slider value: the following frame, or 0 from the
// last frame (total - 1) or beyond.
std::int64_t next_playback_frame(std::int64_t slider, std::int64_t total);

}  // namespace pixora
