// The pictures of the colour-effect window, drawn into 32-bit ARGB bitmaps:
// the seven ramps, the colour-sequence strip and its numbered ruler.
#pragma once

#include "layout/bitmap_view.h"
#include "sources/colour_ramps.h"
#include "sources/colour_sequence.h"

namespace pixora {

inline constexpr int kRampPictureWidth = 600;
inline constexpr int kRampPictureHeight = 189;
inline constexpr int kRampRowPitch = 27;
inline constexpr int kStripCellWidth = 5;
inline constexpr int kStripCellHeight = 20;
inline constexpr argb kRampBackground = make_argb(0x50, 0x50, 0x50);
inline constexpr argb kStripBackground = make_argb(255, 255, 255);
inline constexpr argb kStripCursor = make_argb(0x99, 0, 0, 0x50);

// Cleared to opaque grey; slot i fills rows 27 i .. 27 i + 25, entry j the
// columns w j .. w j + w - 2 (w = ramp_entry_width) in its colour.
void draw_ramp_picture(const bitmap_view& bmp, const colour_ramps& ramps, int level_count);

// The gradient from a (left column) to b (right column), each column in the
// colour that far between them, truncated toward zero.
void draw_gradient_picture(const bitmap_view& bmp, color_list_class a, color_list_class b);

// Cells on one page of the strip: its width div 5.
int strip_cells_per_page(const bitmap_view& strip);

// The page holding the cursor: black lines bound every 5 x 20 cell, entry
// k of the page is a 4-pixel bar in its colour, and the cursor's cell is
// tinted with translucent red.
void draw_sequence_strip(const bitmap_view& strip, const colour_sequence& sequence);

// Above the strip: a short tick per cell, a long tick and the 1-based entry
// number at every fifth cell of the page shown.
void draw_sequence_ruler(const bitmap_view& ruler, const colour_sequence& sequence,
                         int cells_per_page);

}  // namespace pixora
