// A small bitmap font of the ten digits, enough for the numbers of the
// timeline ruler without a text renderer in the core.
#pragma once

#include <cstdint>

#include "layout/bitmap_view.h"

namespace pixora {

inline constexpr int kDigitWidth = 4;
inline constexpr int kDigitHeight = 7;
inline constexpr int kDigitAdvance = kDigitWidth + 1;

// Whether pixel (x, y) of the glyph of `digit` (0..9) is set.
bool digit_pixel(int digit, int x, int y);

// Writes n (n >= 0) in decimal with its top-left corner at (x, y), clipped to
// the box of box_w x box_h pixels starting there.
void draw_number(const bitmap_view& bmp, int x, int y, int box_w, int box_h, std::int64_t n,
                 argb colour);

}  // namespace pixora
