// A non-owning view of a 32-bit ARGB pixel buffer (a QImage's bits in the GUI,
// a plain vector in tests and the CLI). The core draws through it directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "layout/records.h"

namespace pixora {

class bitmap_view {
  public:
    bitmap_view() = default;
    // stride is in bytes, as QImage::bytesPerLine() reports it.
    bitmap_view(std::uint32_t* pixels, int width, int height, std::ptrdiff_t stride_bytes);

    int width() const { return width_; }
    int height() const { return height_; }
    std::ptrdiff_t stride_bytes() const { return stride_; }
    std::uint32_t* data() const { return pixels_; }
    bool empty() const { return pixels_ == nullptr || width_ <= 0 || height_ <= 0; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    std::uint32_t* row(int y) const;
    // Writes are clipped to the buffer: callers may pass any coordinate.
    void set(int x, int y, argb c) const {
        if (contains(x, y)) {
            row(y)[x] = c;
        }
    }
    argb get(int x, int y) const { return row(y)[x]; }
    void fill(argb c) const;
    void fill_rect(int x0, int y0, int x1, int y1, argb c) const;  // inclusive, clipped

  private:
    std::uint32_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::ptrdiff_t stride_ = 0;  // bytes
};

// An owning buffer for code that has no QImage (tests, the CLI, benchmarks).
class owned_bitmap {
  public:
    owned_bitmap(int width, int height, argb fill = 0);
    bitmap_view view() { return {pixels_.data(), width_, height_, std::ptrdiff_t{width_} * 4}; }
    argb get(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }

  private:
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace pixora
