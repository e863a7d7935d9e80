/*
 * Turns one picture into one lamp frame. plan_capture picks the layer and the frame index from the
 * channel mode and the counters. fill_capture_frame starts from the stored frame for a merge, or
 * from zeros otherwise, and samples the picture's pixels into that layer's bytes. capture_step
 * runs these steps in order and writes the frame before commit_capture moves the counters, so a
 * failed write leaves the counters as they were. The row sampler is taken from a table indexed by
 * layer and pixel size.
 */
#include "frames/capture_step.h"

#include <algorithm>
#include <string>

#include "frames/frame_error.h"
#include "frames/frame_io.h"

namespace pixora {

namespace {

using row_sampler = void (*)(const std::uint8_t* src, std::uint8_t* cell, int count);

// Colour layer: R, G, B from bytes 2, 1, 0 of the pixel; W stays.
template <int Bpp>
void sample_rgb(const std::uint8_t* src, std::uint8_t* cell, int count) {
    // Each cell takes 4 bytes. Only bytes 0 to 2 are written here, so a merged frame keeps its W
    // byte.
    for (int x = 0; x < count; ++x, src += Bpp, cell += 4) {
        cell[0] = src[2];
        cell[1] = src[1];
        // Pixels are stored B, G, R, so the byte order is reversed into the cell.
        cell[2] = src[0];
    }
}

// White layer: the grey level of a grey pixel, 0 for a coloured one; R, G, B stay.
template <int Bpp>
void sample_w(const std::uint8_t* src, std::uint8_t* cell, int count) {
    for (int x = 0; x < count; ++x, src += Bpp, cell += 4) {
        // For example, (80, 80, 80) gives 80, while (80, 80, 81) gives 0.
        const bool grey = src[0] == src[1] && src[1] == src[2];
        cell[3] = grey ? src[0] : 0;
    }
}

// Indexed by [layer][bytes per pixel - 3].
constexpr row_sampler kSamplers[2][2] = {
    {sample_rgb<3>, sample_rgb<4>},
    {sample_w<3>, sample_w<4>},
};

void check_picture(const picture_view& p, const frame_grid& grid) {
    const bool layout_ok = (p.bytes_per_pixel == 3 || p.bytes_per_pixel == 4) &&
                           p.stride >= std::ptrdiff_t(p.width) * p.bytes_per_pixel;
    const bool size_ok = p.width >= grid.w() && p.height >= grid.h();
    // A null pixel pointer passes only for a grid with no cells.
    if (!layout_ok || !size_ok || (p.pixels == nullptr && grid.cells() > 0)) {
        throw frame_error("A picture of " + std::to_string(p.width) + " x " +
                          std::to_string(p.height) + " pixels with " +
                          std::to_string(p.bytes_per_pixel) +
                          " bytes each cannot fill a lamp grid of " + std::to_string(grid.w()) +
                          " x " + std::to_string(grid.h()));
    }
}

void sample_picture(const frame_grid& grid, channel_layer layer, const picture_view& p,
                    std::span<std::uint8_t> frame) {
    check_picture(p, grid);
    // check_picture has already limited bytes_per_pixel to 3 or 4, so the second index is 0 or 1.
    const row_sampler sampler = kSamplers[int(layer)][p.bytes_per_pixel - 3];
    const std::size_t row_bytes = std::size_t(grid.w()) * frame_grid::kCellBytes;
    for (int y = 0; y < grid.h(); ++y) {
        // Source rows advance by the stride, so padded rows work. Frame rows are packed at
        // row_bytes. Pixels beyond the grid's width or height are never read.
        sampler(p.pixels + std::ptrdiff_t(y) * p.stride, frame.data() + y * row_bytes, grid.w());
    }
}

}  // namespace

std::optional<capture_plan> plan_capture(const frame_counters& counters, int list_RGBWY_p) {
    const std::optional<channel_layer> layer = layer_of_mode(list_RGBWY_p);
    if (!layer) {
        return std::nullopt;
    }
    const std::int64_t n = counters.position(*layer);
    // Both checks run before the comparison, so a damaged count never becomes a frame index.
    if (n < 0 || counters.z_TotalFrames < 0) {
        throw frame_error("The frame counters of this project are damaged (negative)");
    }
    // Example: with z_TotalFrames 10, position 3 merges into frame 3. Position 10, or even 12,
    // appends at frame 10, so no gap of unwritten frames opens.
    if (n < counters.z_TotalFrames) {
        return capture_plan{*layer, n, true};
    }
    return capture_plan{*layer, counters.z_TotalFrames, false};
}

void fill_capture_frame(const file_handle& file, const frame_grid& grid, const capture_plan& plan,
                        const picture_view& picture, std::span<std::uint8_t> frame) {
    if (frame.size() != grid.frame_bytes()) {
        throw frame_error("The capture buffer does not match the frame size");
    }
    if (plan.merge) {
        read_frame(file, grid, plan.frame, frame);
    } else {
        // A new frame starts black in every layer, not just the sampled one.
        std::fill(frame.begin(), frame.end(), std::uint8_t{0});
    }
    // The Y layer takes no picture bytes, so an appended Y frame stays all zeros.
    if (plan.layer != channel_layer::y) {
        sample_picture(grid, plan.layer, picture, frame);
    }
}

void commit_capture(frame_counters& counters, const capture_plan& plan) {
    // frame + 1 equals "position + 1" for consistent counters, and never
    // counts frames that were not written when they were not.
    counters.count_written(plan.layer, plan.frame);
}

bool capture_step(const file_handle& file, const frame_grid& grid, frame_counters& counters,
                  int list_RGBWY_p, const picture_view& picture, std::vector<std::uint8_t>& frame) {
    const std::optional<capture_plan> plan = plan_capture(counters, list_RGBWY_p);
    if (!plan) {
        return false;
    }
    if (plan->touches_file()) {
        // resize keeps the buffer's capacity, so after the first picture this reallocates only if
        // the grid grows.
        frame.resize(grid.frame_bytes());
        fill_capture_frame(file, grid, *plan, picture, frame);
        write_frame(file, grid, plan->frame, frame);
    }
    // A Y merge reaches here with no file access but still advances the counters.
    commit_capture(counters, *plan);
    return true;
}

}  // namespace pixora
