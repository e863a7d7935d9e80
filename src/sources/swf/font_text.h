// Glyph fonts (DefineFont, DefineFont2, DefineFont3) and static text
// (DefineText, DefineText2): text is drawn from the font's glyph outlines,
// never from system fonts.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QPainterPath>

#include "sources/swf/shape_records.h"
#include "sources/swf/swf_types.h"

namespace pixora {

// What text fields lay their lines out with: heights in the font's units,
// one advance per glyph.
struct font_layout {
    double ascent = 0;
    double descent = 0;
    double leading = 0;
    std::vector<double> advances;
    // Added to the advance of the first character of a pair.
    std::map<std::pair<char32_t, char32_t>, double> kerning;
};

struct font_def {
    std::vector<QPainterPath> glyphs;  // EM square of 1024 units
    double units_per_em = 1024;        // 1024 * 20 for DefineFont3
    std::string name;                  // DefineFont2/3; a system font's name when it has no glyphs
    bool bold = false;
    bool italic = false;
    std::unordered_map<char32_t, std::size_t> glyph_of;  // from the code table
    std::optional<font_layout> layout;

    // The glyph that stands for a character, if the font has one.
    std::optional<std::size_t> glyph_for(char32_t c) const;
    // The kerning between two characters, in font units.
    double kerning(char32_t first, char32_t second) const;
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
