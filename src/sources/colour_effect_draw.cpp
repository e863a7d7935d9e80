/*
 * Draws the colour-effect window's pictures into ARGB bitmaps: the ramps as rows of colour blocks,
 * a horizontal gradient, and the strip and ruler showing the page of the colour sequence that
 * holds its cursor.
 */
#include "sources/colour_effect_draw.h"

#include <algorithm>

#include "frames/digit_font.h"

namespace pixora {

namespace {

constexpr argb kBlack = make_argb(0, 0, 0);

argb opaque(color_list_class c) {
    return make_argb(c.R, c.G, c.B);
}

// Source-over blend of a translucent colour onto an opaque pixel.
argb blend(argb under, argb over) {
    // A rounded integer mix weighted by the over colour's alpha: with alpha 128, a channel of 255
    // under and 0 over gives (0 + 255 * 127 + 127) / 255 = 127.
    const int a = argb_alpha(over);
    const auto mix = [a](int u, int o) {
        return std::uint8_t((o * a + u * (255 - a) + 127) / 255);
    };
    return make_argb(mix(argb_red(under), argb_red(over)), mix(argb_green(under), argb_green(over)),
                     mix(argb_blue(under), argb_blue(over)));
}

std::size_t first_of_page(const colour_sequence& sequence, int cells_per_page) {
    // Rounds the cursor down to a page start (cursor 23 with 20 cells a page gives 20); a page
    // size of zero or less gives 0 instead of dividing by it.
    if (cells_per_page <= 0) {
        return 0;
    }
    const std::size_t per_page = std::size_t(cells_per_page);
    return sequence.cursor() / per_page * per_page;
}

std::uint8_t between(std::uint8_t a, std::uint8_t b, int x, int last) {
    // Division truncates toward zero, and for a one-column bitmap last is 0, so max keeps the
    // divisor at 1. From 255 to 0 at x = 1 of last = 2 gives 255 - 127 = 128.
    return static_cast<std::uint8_t>(a + (int(b) - int(a)) * x / std::max(last, 1));
}

void tint_cell(const bitmap_view& strip, int x0, int y1, argb tint) {
    for (int y = 1; y <= y1; ++y) {
        // Covers the four inner columns of a cell, clipped at the strip's right edge, blending
        // over what is already drawn.
        for (int x = x0; x < x0 + kStripCellWidth - 1 && x < strip.width(); ++x) {
            strip.set(x, y, blend(strip.get(x, y), tint));
        }
    }
}

}  // namespace

void draw_ramp_picture(const bitmap_view& bmp, const colour_ramps& ramps, int level_count) {
    bmp.fill(kRampBackground);
    const int w = ramp_entry_width(level_count);
    for (int slot = 0; slot < kRampSlots; ++slot) {
        const colour_ramp& ramp = ramps[std::size_t(slot)];
        const int y0 = kRampRowPitch * slot;
        for (std::size_t j = 0; j < ramp.size(); ++j) {
            const int x0 = w * int(j);
            // The rectangle is inclusive and stops one pixel short in both directions, so the grey
            // background shows as a gap; with w = 64, entry 1 covers columns 64 to 126.
            bmp.fill_rect(x0, y0, x0 + w - 2, y0 + kRampRowPitch - 2, opaque(ramp[j]));
        }
    }
}

void draw_gradient_picture(const bitmap_view& bmp, color_list_class a, color_list_class b) {
    const int last = bmp.width() - 1;
    for (int x = 0; x < bmp.width(); ++x) {
        const argb c = make_argb(between(a.R, b.R, x, last), between(a.G, b.G, x, last),
                                 between(a.B, b.B, x, last));
        bmp.fill_rect(x, 0, x, bmp.height() - 1, c);
    }
}

int strip_cells_per_page(const bitmap_view& strip) {
    return strip.width() / kStripCellWidth;
}

void draw_sequence_strip(const bitmap_view& strip, const colour_sequence& sequence) {
    strip.fill(kStripBackground);
    const int cells = strip_cells_per_page(strip);
    const int bottom = kStripCellHeight - 1;
    strip.fill_rect(0, 0, cells * kStripCellWidth, 0, kBlack);
    strip.fill_rect(0, bottom, cells * kStripCellWidth, bottom, kBlack);
    const std::size_t first = first_of_page(sequence, cells);
    for (int x = 0; x < cells; ++x) {
        const int x0 = x * kStripCellWidth;
        strip.fill_rect(x0, 0, x0, bottom, kBlack);
        const std::size_t k = first + std::size_t(x);
        if (k < sequence.size()) {
            strip.fill_rect(x0 + 1, 1, x0 + kStripCellWidth - 1, bottom - 1,
                            opaque(sequence.colours()[k]));
        }
        // Drawn after the bar, so the tint blends over the entry's colour.
        if (k == sequence.cursor() && !sequence.empty()) {
            tint_cell(strip, x0 + 1, bottom - 1, kStripCursor);
        }
    }
    strip.fill_rect(cells * kStripCellWidth, 0, cells * kStripCellWidth, bottom, kBlack);
}

void draw_sequence_ruler(const bitmap_view& ruler, const colour_sequence& sequence,
                         int cells_per_page) {
    ruler.fill(kStripBackground);
    // Matches the strip's page only when cells_per_page is the strip's own count.
    const std::size_t first = first_of_page(sequence, cells_per_page);
    const int bottom = ruler.height() - 1;
    for (int x = 0; x < cells_per_page; ++x) {
        const int tick_x = x * kStripCellWidth + kStripCellWidth / 2;
        const bool long_tick = x % 5 == 0;
        // Long ticks, at cells 0, 5, 10 and so on, are 7 pixels tall; short ones are 3.
        ruler.fill_rect(tick_x, bottom - (long_tick ? 6 : 2), tick_x, bottom, kBlack);
        if (long_tick) {
            // Numbers count from 1 across the whole sequence: on a page starting at entry 20, cell
            // 5 is numbered 26.
            draw_number(ruler, x * kStripCellWidth, 0, 5 * kStripCellWidth, kDigitHeight,
                        std::int64_t(first) + x + 1, kBlack);
        }
    }
}

}  // namespace pixora
