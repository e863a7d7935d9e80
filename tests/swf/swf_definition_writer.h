// Test builders for the definition tags beyond shapes: bitmaps, fonts,
// static text and morph shapes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

// DefineBitsJPEG3, or DefineBitsJPEG4 (`version` 4) with no deblocking.
inline bytes define_bits_jpeg3(std::uint16_t id, const bytes& image, const bytes& alpha,
                               int version = 3) {
    bit_writer b;
    b.u16(id);
    b.u32(static_cast<std::uint32_t>(image.size()));
    if (version == 4) {
        b.u16(0);
    }
    b.append(image);
    b.append(zlib_compress(alpha));
    return tag(version == 4 ? 90 : 35, b.data(), true);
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

// The layout block of DefineFont2/3: ascent, descent and leading in EM
// units, and one advance per glyph.
struct font_layout {
    std::int16_t ascent = 0;
    std::int16_t descent = 0;
    std::int16_t leading = 0;
    std::vector<std::int16_t> advances;
};

struct font_options {
    std::string name = "test";
    // Glyph i stands for codes[i]; 'A' + i when there are fewer codes.
    std::u16string codes;
    std::optional<font_layout> layout;
    // The glyph shapes are stored last first, so the offset table runs
    // backwards, as some writers leave it.
    bool stored_backwards = false;
};

// DefineFont2 (version 2) or DefineFont3 (version 3, glyphs at 20 times
// the resolution).
inline bytes define_font23(std::uint16_t id, int version, const std::vector<shape_builder>& glyphs,
                           const font_options& o = {}) {
    const std::size_t n = glyphs.size();
    std::vector<bytes> shapes;
    for (const auto& g : glyphs) {
        shapes.push_back(g.shape_only());
    }
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) {
        order[i] = o.stored_backwards ? n - 1 - i : i;
    }
    std::vector<std::size_t> offsets(n);
    std::size_t offset = n * 2 + 2;
    for (std::size_t i : order) {
        offsets[i] = offset;
        offset += shapes[i].size();
    }
    bit_writer b;
    b.u16(id);
    const bool wide_codes = version == 3 || o.codes.size() > 0;
    b.u8(static_cast<std::uint8_t>((o.layout ? 0x80 : 0) | (wide_codes ? 0x04 : 0)));
    b.u8(1);  // language
    b.u8(static_cast<std::uint8_t>(o.name.size()));
    b.append(bytes(o.name.begin(), o.name.end()));
    b.u16(static_cast<std::uint16_t>(n));
    for (std::size_t off : offsets) {
        b.u16(static_cast<std::uint16_t>(off));
    }
    b.u16(static_cast<std::uint16_t>(offset));  // code table
    for (std::size_t i : order) {
        b.append(shapes[i]);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const auto code = static_cast<std::uint16_t>(i < o.codes.size() ? o.codes[i] : 'A' + i);
        if (wide_codes) {
            b.u16(code);
        } else {
            b.u8(static_cast<std::uint8_t>(code));
        }
    }
    if (o.layout) {
        b.u16(static_cast<std::uint16_t>(o.layout->ascent));
        b.u16(static_cast<std::uint16_t>(o.layout->descent));
        b.u16(static_cast<std::uint16_t>(o.layout->leading));
        for (std::size_t i = 0; i < n; ++i) {
            b.u16(static_cast<std::uint16_t>(i < o.layout->advances.size() ? o.layout->advances[i]
                                                                           : 0));
        }
        for (std::size_t i = 0; i < n; ++i) {
            write_rect(b, 0, 0, 0, 0);
        }
        b.u16(0);  // no kerning
    }
    return tag(version == 3 ? 75 : 48, b.data(), true);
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

// DefineEditText: a field of `w_twips` x `h_twips` at the origin.
struct edit_text {
    std::int32_t w_twips = 2000;
    std::int32_t h_twips = 2000;
    std::optional<std::uint16_t> font;
    std::uint16_t height = 240;  // twips
    std::optional<color> text_color;
    std::optional<std::uint8_t> align;  // with the layout block: 0 left, 1 right, 2 centre
    std::uint16_t left_margin = 0;
    std::uint16_t indent = 0;
    std::int16_t leading = 0;
    bool word_wrap = false;
    bool multiline = false;
    bool password = false;
    bool border = false;
    bool html = false;
    bool use_outlines = false;
    std::optional<std::string> text;
};

inline bytes define_edit_text(std::uint16_t id, const edit_text& e) {
    bit_writer b;
    b.u16(id);
    write_rect(b, 0, e.w_twips, 0, e.h_twips);
    b.u8(static_cast<std::uint8_t>((e.text ? 0x80 : 0) | (e.word_wrap ? 0x40 : 0) |
                                   (e.multiline ? 0x20 : 0) | (e.password ? 0x10 : 0) | 0x08 |
                                   (e.text_color ? 0x04 : 0) | (e.font ? 0x01 : 0)));
    b.u8(static_cast<std::uint8_t>((e.align ? 0x20 : 0) | (e.border ? 0x08 : 0) |
                                   (e.html ? 0x02 : 0) | (e.use_outlines ? 0x01 : 0)));
    if (e.font) {
        b.u16(*e.font);
        b.u16(e.height);
    }
    if (e.text_color) {
        write_color(b, *e.text_color, true);
    }
    if (e.align) {
        b.u8(*e.align);
        b.u16(e.left_margin);
        b.u16(0);
        b.u16(e.indent);
        b.u16(static_cast<std::uint16_t>(e.leading));
    }
    b.str("");  // no variable
    if (e.text) {
        b.str(*e.text);
    }
    return tag(37, b.data(), true);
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
