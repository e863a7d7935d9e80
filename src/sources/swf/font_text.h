// Glyph fonts (DefineFont, DefineFont2, DefineFont3) and static text
// (DefineText, DefineText2): text is drawn from the font's glyph outlines,
// never from system fonts.
#pragma once

#include <cstdint>
#include <vector>

#include <QPainterPath>

#include "sources/swf/shape_records.h"
#include "sources/swf/swf_types.h"

namespace pixora {

struct font_def {
    std::vector<QPainterPath> glyphs;  // EM square of 1024 units
    double units_per_em = 1024;        // 1024 * 20 for DefineFont3
};

struct text_glyph {
    std::uint32_t index = 0;
    double x = 0;  // twips, text space
};

struct text_run {
    std::uint16_t font_id = 0;
    rgba color;
    double height = 0;  // twips
    double y = 0;
    std::vector<text_glyph> glyphs;
};

struct text_def {
    swf_matrix matrix;
    std::vector<text_run> runs;
};

// Tag bodies after the font id; `version` is 1, 2 or 3.
font_def read_font(swf_reader& r, int version, edge_budget& budget);
// Tag body after the character id; `version` is 1 (RGB) or 2 (RGBA).
text_def read_text(swf_reader& r, int version);

}  // namespace pixora
