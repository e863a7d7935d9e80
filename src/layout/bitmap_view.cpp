/*
 * Implements the view's byte-stride row addressing and its clipped fills over a caller's buffer.
 * Also holds the vector-backed owned_bitmap, whose view uses a tight stride of four bytes a pixel.
 */
#include "layout/bitmap_view.h"

#include <algorithm>
#include <stdexcept>

namespace pixora {

bitmap_view::bitmap_view(std::uint32_t* pixels, int width, int height, std::ptrdiff_t stride_bytes)
    : pixels_(pixels), width_(width), height_(height), stride_(stride_bytes) {
    if (width < 0 || height < 0 ||
        (pixels != nullptr && stride_bytes < std::ptrdiff_t{width} * 4)) {
        throw std::invalid_argument("bitmap_view: bad size or stride");
    }
}

std::uint32_t* bitmap_view::row(int y) const {
    // Steps in bytes, since a row may be padded beyond width * 4.
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels_) + y * stride_);
}

void bitmap_view::fill(argb c) const {
    for (int y = 0; y < height_; ++y) {
        std::fill_n(row(y), width_, c);
    }
}

void bitmap_view::fill_rect(int x0, int y0, int x1, int y1, argb c) const {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    // A rectangle wholly off the buffer ends up with x0 > x1 or y0 > y1, so the loops draw
    // nothing.
    x1 = std::min(x1, width_ - 1);
    y1 = std::min(y1, height_ - 1);
    for (int y = y0; y <= y1; ++y) {
        std::uint32_t* r = row(y);
        for (int x = x0; x <= x1; ++x) {
            r[x] = c;
        }
    }
}

owned_bitmap::owned_bitmap(int width, int height, argb fill)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0), fill) {}

}  // namespace pixora
