/*
 * Paints the timeline's strip and ruler straight into bitmaps, taking the page geometry from the
 * timeline. Cells are kCellWidth wide and layer rows kRowHeight high, offset by one pixel, so the
 * grid line left of cell c is at x = 10c + 1. draw_strip is the only place that stores the strip
 * width as the timeline's page size; the cursor and the ruler read that size afterwards.
 */
#include "frames/timeline_draw.h"

#include "frames/digit_font.h"

#include <algorithm>
#include <string>

namespace pixora {

namespace {

constexpr int kCell = timeline::kCellWidth;
constexpr int kRow = timeline::kRowHeight;
constexpr int kNumberBandEnd = 10;  // ticks start at y 11
constexpr int kNumberBoxW = 30;
constexpr int kNumberBoxH = 9;

void vline(const bitmap_view& b, int x, int y0, int y1, argb c) {
    b.fill_rect(x, y0, x, y1, c);
}

void hline(const bitmap_view& b, int y, int x0, int x1, argb c) {
    b.fill_rect(x0, y, x1, y, c);
}

// The inside of a cell column: nine vertical lines x = 10c + 2 .. 10c + 10.
void fill_cell(const bitmap_view& b, int c, int y0, int y1, argb colour) {
    // Both grid lines of the column, at 10c + 1 and 10c + 11, stay uncovered.
    b.fill_rect(kCell * c + 2, y0, kCell * c + kCell, y1, colour);
}

void draw_grid(const bitmap_view& b, int cells, int rows) {
    for (int c = 0; c <= cells; ++c) {
        vline(b, 1 + kCell * c, 1, kRow * rows, kLightSkyBlue);
    }
    for (int r = 0; r <= rows; ++r) {
        // Horizontal lines stop five pixels short of the strip's right edge, not at the last cell
        // line.
        hline(b, 1 + kRow * r, 1, b.width() - 5, kLightSkyBlue);
    }
}

void draw_ticks(const bitmap_view& b, int cells) {
    for (int c = 0; c < cells; ++c) {
        // Each tick is at the middle of its cell, 10c + 6; every tenth runs from y 11, the others
        // from y 16, all down to y 20.
        vline(b, 1 + kCell * c + 5, c % 10 == 0 ? 11 : 16, 20, kLightSkyBlue);
    }
}

// Each number starts over its tick; one that would run past the ruler's right
// edge is moved left just enough to be read whole.
void draw_numbers(const bitmap_view& b, const timeline& tl) {
    for (int c = 0; c < tl.cells_per_page(); c += 10) {
        const std::int64_t n = tl.first_frame_of_page() + c + 1;
        // One advance per digit, less the gap after the last digit.
        const int width = int(std::to_string(n).size()) * kDigitAdvance - 1;
        // The inner min pulls a number back inside the right edge, and the outer max pins it at 0
        // when it is wider than the whole ruler.
        const int x = std::max(0, std::min(1 + kCell * c, b.width() - width));
        draw_number(b, x, 1, kNumberBoxW, kNumberBoxH, n, kLightSkyBlue);
    }
}

}  // namespace

void draw_strip(const bitmap_view& strip, timeline& tl, const frame_counters& counters) {
    strip.fill(0);
    tl.set_strip_width(strip.width());
    const int cells = tl.cells_per_page();
    const int rows = tl.layer_count();
    draw_grid(strip, cells, rows);
    const std::int64_t first = tl.first_frame_of_page();
    for (int r = 0; r < rows; ++r) {
        const std::int64_t filled = counters.position(static_cast<channel_layer>(r));
        // The position counts the frames written in that layer. On a page starting at 77 with
        // position 80, only cells 0 to 2 are filled.
        for (int c = 0; c < cells && first + c < filled; ++c) {
            fill_cell(strip, c, kRow * r + 2, kRow * r + 19, kDodgerBlue);
        }
    }
}

void draw_cursor(const bitmap_view& strip, const timeline& tl) {
    if (tl.d_frames() < 0) {
        return;  // no frames, no current frame
    }
    // Column within the current page: d_frames 80 with 77 cells per page gives column 3.
    const int c = static_cast<int>(tl.d_frames() % tl.cells_per_page());
    fill_cell(strip, c, 2, kRow * tl.layer_count() - 1, kCursorColour);
}

void draw_ruler(const bitmap_view& ruler, const timeline& tl, ruler_part part) {
    switch (part) {
        case ruler_part::full:
            ruler.fill(0);
            draw_ticks(ruler, tl.cells_per_page());
            draw_numbers(ruler, tl);
            break;
        case ruler_part::lower_band:
            ruler.fill_rect(0, kNumberBandEnd + 1, ruler.width() - 1, ruler.height() - 1, 0);
            break;
        case ruler_part::numbers:
            ruler.fill_rect(0, 0, ruler.width() - 1, kNumberBandEnd, 0);
            draw_numbers(ruler, tl);
            break;
    }
}

}  // namespace pixora
