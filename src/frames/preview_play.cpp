/*
 * Each entry point first checks that the shared lamp grid has the project's frame shape. It then
 * sets the lamps' play colours from one source (the frame file, the pushed cells, or none) and
 * draws them through the preview geometry, with the outline on top. draw_lamps fetches that
 * geometry again on every call, so a grid resized by a reset or import is followed before anything
 * is drawn. The geometry is passed as the viewport, and the grid's own geometry is not changed.
 * next_playback_frame is the pure slider step for playback.
 */
#include "frames/preview_play.h"

#include <string>
#include <vector>

#include "frames/frame_error.h"
#include "frames/frame_grid.h"
#include "frames/frame_io.h"
#include "frames/preview_bands.h"
#include "frames/preview_draw.h"
#include "frames/preview_geometry.h"

namespace pixora {

namespace {

void check_shape(const preview_context& ctx) {
    if (ctx.grid.rows() != ctx.rows || ctx.grid.cols() != ctx.cols) {
        throw frame_error("The lamp grid has " + std::to_string(ctx.grid.rows()) + " x " +
                          std::to_string(ctx.grid.cols()) + " cells but the project's frames " +
                          std::to_string(ctx.rows) + " x " + std::to_string(ctx.cols));
    }
}

// Frame k in a zero-filled buffer: a frame the file does not hold, wholly or
// in part, reads as black.
std::vector<std::uint8_t> read_shown_frame(const file_handle& file, const frame_grid& grid,
                                           std::int64_t k) {
    std::vector<std::uint8_t> frame(grid.frame_bytes(), 0);
    // Negative k, a zero frame size and any k above size / frame_bytes return the zeros without a
    // read; the empty test comes before the division so a zero frame_bytes is never divided by.
    if (k < 0 || frame.empty() || std::uint64_t(k) > file.size() / grid.frame_bytes()) {
        return frame;
    }
    read_frame(file, grid, k, frame);
    return frame;
}

void draw_lamps(const preview_context& ctx, const bitmap_view& bmp, bool outline) {
    // Calling preview_geometry may also write the corrected row and column counts back into
    // ctx.geometry, so the next call finds them already matching.
    const z_canvas_class hy_mian_canvas = preview_geometry(ctx.grid, ctx.geometry);
    hy_play(ctx.grid, bmp, hy_mian_canvas, ctx.layer);
    if (outline) {
        hy_dis_lines(ctx.grid, bmp, kPreviewOutline, hy_mian_canvas);
    }
}

}  // namespace

void preview_frame(const preview_context& ctx, const bitmap_view& bmp, std::int64_t frame,
                   bool playing) {
    check_shape(ctx);
    // With no project, or no frame file in it, the lamps keep their current colours and are still
    // drawn.
    if (!ctx.project_folder.empty()) {
        if (const auto file = open_frame_file_for_reading(ctx.project_folder)) {
            const frame_grid grid(ctx.rows, ctx.cols);
            copy_frame_to_grid(ctx.grid, read_shown_frame(*file, grid, frame));
        }
    }
    draw_lamps(ctx, bmp, !playing);
}

void preview_lamps(const preview_context& ctx, const bitmap_view& bmp, bool playing) {
    check_shape(ctx);
    draw_lamps(ctx, bmp, !playing);
}

void preview_cells(const preview_context& ctx, const bitmap_view& bmp,
                   std::span<const std::uint8_t> cells) {
    check_shape(ctx);
    // check_shape has already run, so the grid's cell count is the context's rows * cols when the
    // pushed cells are copied in.
    copy_frame_to_grid(ctx.grid, cells);
    draw_lamps(ctx, bmp, false);
}

void draw_preview_outline(const preview_context& ctx, const bitmap_view& bmp) {
    check_shape(ctx);
    // Same geometry as the lamps but no colour change, so a pan step can redraw only the lines.
    hy_dis_lines(ctx.grid, bmp, kPreviewOutline, preview_geometry(ctx.grid, ctx.geometry));
}

std::int64_t next_playback_frame(std::int64_t slider, std::int64_t total) {
    // With total 5, slider 3 gives 4 and slider 4 gives 0; with total 0 an empty slider at -1 also
    // gives 0, since -1 >= -1.
    return slider >= total - 1 ? 0 : slider + 1;
}

}  // namespace pixora
