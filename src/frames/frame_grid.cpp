/*
 * Validates grid sizes and computes the byte offsets of frames and cells. Every product is checked
 * so that it stays within the largest int64 file position.
 */
#include "frames/frame_grid.h"

#include <limits>
#include <string>

#include "frames/frame_error.h"

namespace pixora {

namespace {

constexpr std::uint64_t kMaxFilePos = std::numeric_limits<std::int64_t>::max();

}  // namespace

frame_grid::frame_grid(std::int64_t h, std::int64_t w) : h_(0), w_(0) {
    const bool too_big =
        h > 0 && w > 0 && std::uint64_t(h) > kMaxFrameBytes / kCellBytes / std::uint64_t(w);
    if (h < 0 || w < 0 || too_big) {
        throw frame_error("A lamp grid of " + std::to_string(h) + " rows and " + std::to_string(w) +
                          " columns is not a valid frame size");
    }
    h_ = static_cast<int>(h);
    w_ = static_cast<int>(w);
}

std::uint64_t frame_grid::frame_offset(std::int64_t k) const {
    const std::uint64_t s = frame_bytes();
    // With s = 0, every k >= 0 maps to offset 0. Otherwise k * s <= max is tested as k <= max / s,
    // so the product cannot overflow.
    if (k < 0 || (s != 0 && std::uint64_t(k) > kMaxFilePos / s)) {
        throw frame_error("Frame number " + std::to_string(k) +
                          " lies outside what a frame file can hold");
    }
    return std::uint64_t(k) * s;
}

std::uint64_t frame_grid::cell_offset(std::int64_t k, int r, int c) const {
    if (r < 0 || c < 0 || r >= h_ || c >= w_) {
        throw frame_error("Cell (" + std::to_string(r) + ", " + std::to_string(c) +
                          ") lies outside the lamp grid");
    }
    // frame_offset(k) + S <= max is not guaranteed, so check the sum too.
    const std::uint64_t in_frame =
        (std::uint64_t(r) * std::uint64_t(w_) + std::uint64_t(c)) * kCellBytes;
    // For example, with w = 3, cell (1, 2) lies (1 * 3 + 2) * 4 = 20 bytes into its frame.
    const std::uint64_t base = frame_offset(k);
    if (base > kMaxFilePos - in_frame) {
        throw frame_error("Frame number " + std::to_string(k) +
                          " lies outside what a frame file can hold");
    }
    return base + in_frame;
}

}  // namespace pixora
