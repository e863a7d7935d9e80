// The shape of a frame: h rows by w columns of 4-byte cells (R, G, B, W),
// row-major. Frame k starts at byte k * S with S = h * w * 4; every product
// is formed in 64 bits and checked, so offsets far past 4 GiB are fine.
#pragma once

#include <cstdint>

namespace pixora {

class frame_grid {
  public:
    // Largest frame accepted: a 16384 x 16384 grid. Far above any real layout,
    // low enough that a damaged project cannot make us allocate the machine.
    static constexpr std::uint64_t kMaxFrameBytes = std::uint64_t{1} << 30;
    static constexpr int kCellBytes = 4;

    // Throws frame_error for negative sizes or a frame above kMaxFrameBytes.
    frame_grid(std::int64_t h, std::int64_t w);

    int h() const { return h_; }
    int w() const { return w_; }
    std::uint64_t cells() const { return std::uint64_t(h_) * std::uint64_t(w_); }
    std::uint64_t frame_bytes() const { return cells() * kCellBytes; }

    // Byte offset of frame k; throws frame_error when k < 0 or the offset does
    // not fit a file position.
    std::uint64_t frame_offset(std::int64_t k) const;
    // Byte offset of cell (row r, column c) of frame k.
    std::uint64_t cell_offset(std::int64_t k, int r, int c) const;
    // Bytes taken by `frames` whole frames, checked like frame_offset.
    std::uint64_t bytes_of(std::int64_t frames) const { return frame_offset(frames); }

  private:
    int h_;
    int w_;
};

}  // namespace pixora
