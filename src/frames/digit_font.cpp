/*
 * Draws non-negative integers as small bitmap digits. digit_pixel reads one glyph bit from a
 * per-digit row table, and draw_number lays the decimal text out left to right inside a clipping
 * box.
 */
#include "frames/digit_font.h"

#include <algorithm>
#include <string>

namespace pixora {

namespace {

// One row per byte, the leftmost pixel in bit 3.
constexpr std::uint8_t kGlyphs[10][kDigitHeight] = {
    {0b0110, 0b1001, 0b1001, 0b1001, 0b1001, 0b1001, 0b0110},  // 0
    {0b0010, 0b0110, 0b0010, 0b0010, 0b0010, 0b0010, 0b0111},  // 1
    {0b0110, 0b1001, 0b0001, 0b0010, 0b0100, 0b1000, 0b1111},  // 2
    {0b0110, 0b1001, 0b0001, 0b0110, 0b0001, 0b1001, 0b0110},  // 3
    {0b0010, 0b0110, 0b1010, 0b1010, 0b1111, 0b0010, 0b0010},  // 4
    {0b1111, 0b1000, 0b1110, 0b0001, 0b0001, 0b1001, 0b0110},  // 5
    {0b0110, 0b1000, 0b1000, 0b1110, 0b1001, 0b1001, 0b0110},  // 6
    {0b1111, 0b0001, 0b0010, 0b0010, 0b0100, 0b0100, 0b0100},  // 7
    {0b0110, 0b1001, 0b1001, 0b0110, 0b1001, 0b1001, 0b0110},  // 8
    {0b0110, 0b1001, 0b1001, 0b0111, 0b0001, 0b0001, 0b0110},  // 9
};

}  // namespace

bool digit_pixel(int digit, int x, int y) {
    // Any digit or coordinate outside the glyph gives false rather than reading past the table.
    if (digit < 0 || digit > 9 || x < 0 || x >= kDigitWidth || y < 0 || y >= kDigitHeight) {
        return false;
    }
    // The shift puts column x = 0 at the row's highest glyph bit.
    return (kGlyphs[digit][y] >> (kDigitWidth - 1 - x)) & 1;
}

void draw_number(const bitmap_view& bmp, int x, int y, int box_w, int box_h, std::int64_t n,
                 argb colour) {
    // Negative numbers draw as "0". to_string then yields only digit characters, so text[i] - '0'
    // is always 0 to 9.
    const std::string text = std::to_string(std::max<std::int64_t>(n, 0));
    const int rows = std::min(kDigitHeight, box_h);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int left = int(i) * kDigitAdvance;
        // Clipped at the box's right edge. Once left passes box_w, cols is zero or negative and
        // nothing of that digit is drawn.
        const int cols = std::min(kDigitWidth, box_w - left);
        for (int gy = 0; gy < rows; ++gy) {
            for (int gx = 0; gx < cols; ++gx) {
                if (digit_pixel(text[i] - '0', gx, gy)) {
                    bmp.set(x + left + gx, y + gy, colour);
                }
            }
        }
    }
}

}  // namespace pixora
