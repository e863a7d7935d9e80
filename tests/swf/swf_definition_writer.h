// Test builders for the definition tags beyond shapes: bitmaps, fonts,
// static text and morph shapes.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "swf_writer.h"

namespace pixora::swf_test {

// ---- bitmaps --------------------------------------------------------------

// DefineBitsLossless (version 1, code 20) or DefineBitsLossless2 (version 2,
// code 36); `raw` is the uncompressed colour table and/or pixel rows.
inline bytes define_lossless(std::uint16_t id, int version, std::uint8_t format, std::uint16_t w,
                             std::uint16_t h, const bytes& raw,
                             std::optional<std::uint8_t> table_size = {}) {
    bit_writer b;
    b.u16(id);
    b.u8(format);
    b.u16(w);
    b.u16(h);
    if (table_size) {
        b.u8(*table_size);
    }
    b.append(zlib_compress(raw));
    return tag(version == 2 ? 36 : 20, b.data(), true);
}

inline bytes define_bits_jpeg2(std::uint16_t id, const bytes& image) {
    bit_writer b;
    b.u16(id);
    b.append(image);
    return tag(21, b.data(), true);
}

inline bytes define_bits_jpeg3(std::uint16_t id, const bytes& image, const bytes& alpha) {
    bit_writer b;
    b.u16(id);
    b.u32(static_cast<std::uint32_t>(image.size()));
    b.append(image);
    b.append(zlib_compress(alpha));
    return tag(35, b.data(), true);
}

inline bytes define_bits(std::uint16_t id, const bytes& image) {
    bit_writer b;
    b.u16(id);
    b.append(image);
    return tag(6, b.data(), true);
}

inline bytes jpeg_tables(const bytes& tables) {
    return tag(8, tables, true);
}

// ---- fonts and text ---------------------------------------------------------

// DefineFont with one SHAPE per glyph (EM square of 1024 units).
inline bytes define_font(std::uint16_t id, const std::vector<shape_builder>& glyphs) {
    std::vector<bytes> shapes;
    for (const auto& g : glyphs) {
        shapes.push_back(g.shape_only());
    }
    bit_writer b;
    b.u16(id);
    std::size_t offset = glyphs.size() * 2;
    for (const auto& s : shapes) {
        b.u16(static_cast<std::uint16_t>(offset));
        offset += s.size();
    }
    for (const auto& s : shapes) {
        b.append(s);
    }
    return tag(10, b.data());
}

// DefineFont2 (version 2) or DefineFont3 (version 3, glyphs at 20 times
// the resolution), without layout data; glyph i stands for 'A' + i.
inline bytes define_font23(std::uint16_t id, int version,
                           const std::vector<shape_builder>& glyphs) {
    std::vector<bytes> shapes;
    for (const auto& g : glyphs) {
        shapes.push_back(g.shape_only());
    }
    bit_writer b;
    b.u16(id);
    b.u8(version == 3 ? 0x04 : 0x00);  // wide codes, which DefineFont3 requires
    b.u8(1);                           // language
    b.u8(4);
    b.append({'t', 'e', 's', 't'});
    b.u16(static_cast<std::uint16_t>(glyphs.size()));
    std::size_t offset = glyphs.size() * 2 + 2;
    for (const auto& s : shapes) {
        b.u16(static_cast<std::uint16_t>(offset));
        offset += s.size();
    }
    b.u16(static_cast<std::uint16_t>(offset));  // code table
    for (const auto& s : shapes) {
        b.append(s);
    }
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (version == 3) {
            b.u16(static_cast<std::uint16_t>('A' + i));
        } else {
            b.u8(static_cast<std::uint8_t>('A' + i));
        }
    }
    return tag(version == 3 ? 75 : 48, b.data());
}

struct text_record {
    std::uint16_t font;
    color c;
    std::int16_t x, y;
    std::uint16_t height;                                        // twips
    std::vector<std::pair<std::uint32_t, std::int32_t>> glyphs;  // index, advance
};

// DefineText (version 1, RGB) or DefineText2 (version 2, RGBA).
inline bytes define_text(std::uint16_t id, const mat& m, const std::vector<text_record>& records,
                         int version = 1) {
    bit_writer b;
    b.u16(id);
    write_rect(b, 0, 2000, 0, 2000);
    write_matrix(b, m);
    const unsigned glyph_bits = 8;
    const unsigned advance_bits = 16;
    b.u8(glyph_bits);
    b.u8(advance_bits);
    for (const auto& r : records) {
        b.u8(0x80 | 0x08 | 0x04 | 0x02 | 0x01);
        b.u16(r.font);
        write_color(b, r.c, version == 2);
        b.u16(static_cast<std::uint16_t>(r.x));
        b.u16(static_cast<std::uint16_t>(r.y));
        b.u16(r.height);
        b.u8(static_cast<std::uint8_t>(r.glyphs.size()));
        for (const auto& [index, advance] : r.glyphs) {
            b.ub(index, glyph_bits);
            b.sb(advance, advance_bits);
        }
        b.align();
    }
    b.u8(0);
    return tag(version == 2 ? 33 : 11, b.data());
}

// ---- morph shapes -----------------------------------------------------------

// DefineMorphShape with solid fills: start and end colours per style, and
// the start shape (with styles) and end shape (moves and edges only).
inline bytes define_morph(std::uint16_t id, const std::vector<std::pair<color, color>>& fills,
                          const shape_builder& start, const shape_builder& end) {
    bit_writer b;
    b.u16(id);
    write_rect(b, 0, 2000, 0, 2000);
    write_rect(b, 0, 2000, 0, 2000);
    bit_writer styles;
    styles.u8(static_cast<std::uint8_t>(fills.size()));
    for (const auto& [s, e] : fills) {
        styles.u8(0x00);
        write_color(styles, s, true);
        write_color(styles, e, true);
    }
    styles.u8(0);  // no line styles
    const bytes start_edges = start.records_only(fills.size(), 0);
    b.u32(static_cast<std::uint32_t>(styles.data().size() + start_edges.size()));
    b.append(styles.data());
    b.append(start_edges);
    b.append(end.records_only(0, 0));
    return tag(46, b.data());
}

}  // namespace pixora::swf_test
