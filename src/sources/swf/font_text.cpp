/*
 * Parses glyph fonts and static text blocks. Every font version reads its glyph offsets, then
 * reads each outline with read_glyph at its own offset against a shared edge budget. Versions 2
 * and 3 also carry a name, style flags, a code table that maps characters to glyphs and optional
 * layout metrics, all read separately so that a fault there keeps the glyphs. Static text is a
 * sequence of runs whose style carries over from the run before.
 */
#include "sources/swf/font_text.h"

#include <algorithm>
#include <string>

#include "sources/swf/swf_error.h"

namespace pixora {

namespace {

// Offsets count from the start of the offset table. Each glyph runs from its
// offset to its own end record: writers do not always keep the glyphs in
// the order of the table, so the next offset is no bound.
std::vector<QPainterPath> read_glyphs(swf_reader& r, std::size_t table_start,
                                      const std::vector<std::uint32_t>& offsets,
                                      edge_budget& budget) {
    std::vector<QPainterPath> glyphs;
    glyphs.reserve(offsets.size());
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        // A glyph that starts at or past the end of the reader's data is rejected through r.fail,
        // which names its index.
        const std::size_t start = table_start + offsets[i];
        if (start >= r.size()) {
            r.fail("glyph " + std::to_string(i) + " has an offset outside the font");
        }
        r.seek(start);
        glyphs.push_back(read_glyph(r, budget));
    }
    return glyphs;
}

font_def read_font1(swf_reader& r, edge_budget& budget) {
    const std::size_t table_start = r.pos();
    if (r.remaining() < 2) {
        return {};  // a font without glyphs
    }
    // The first offset points just past the offset table, so it is also the table's length in
    // bytes. A first offset of 16 means 8 glyphs, with 7 more 16-bit offsets to read, and the
    // first value itself is kept as glyph 0's offset.
    const std::size_t count = r.u16() / 2;
    // A first offset of 0 or 1 gives a count of 0, which is treated like a tag too short to hold
    // any offset.
    if (count == 0) {
        return {};
    }
    std::vector<std::uint32_t> offsets{static_cast<std::uint32_t>(count * 2)};
    for (std::size_t i = 1; i < count; ++i) {
        offsets.push_back(r.u16());
    }
    font_def f;
    f.glyphs = read_glyphs(r, table_start, offsets, budget);
    return f;
}

// The code table and, with the layout flag, the ascent, descent, leading
// and advances that text fields need. A font damaged here keeps its glyphs
// for static text.
void read_codes_and_layout(swf_reader& r, std::size_t code_table, bool wide_codes, bool has_layout,
                           font_def& f) {
    try {
        r.seek(code_table);
        for (std::size_t i = 0; i < f.glyphs.size(); ++i) {
            // try_emplace keeps the first glyph when a character code appears twice.
            f.glyph_of.try_emplace(wide_codes ? r.u16() : r.u8(), i);
        }
        if (!has_layout) {
            return;
        }
        font_layout l;
        l.ascent = r.u16();
        l.descent = r.u16();
        l.leading = r.s16();
        for (std::size_t i = 0; i < f.glyphs.size(); ++i) {
            l.advances.push_back(r.s16());
        }
        // Layout is stored before the bounds and kerning are read, so a later failure still leaves
        // the ascent, descent, leading, advances and any kerning read so far in place.
        f.layout = std::move(l);
        for (std::size_t i = 0; i < f.glyphs.size(); ++i) {
            read_rect(r);  // glyph bounds
        }
        const std::size_t pairs = r.u16();
        for (std::size_t i = 0; i < pairs; ++i) {
            const char32_t a = wide_codes ? r.u16() : r.u8();
            const char32_t b = wide_codes ? r.u16() : r.u8();
            f.layout->kerning[{a, b}] = r.s16();
        }
    } catch (const swf_error&) {
        // Characters read so far stay mapped; text fields show what they can.
    }
}

std::string font_name(std::span<const std::uint8_t> bytes) {
    std::string name(bytes.begin(), bytes.end());
    name.erase(std::find(name.begin(), name.end(), '\0'), name.end());
    return name;
}

font_def read_font23(swf_reader& r, int version, edge_budget& budget) {
    const std::uint8_t flags = r.u8();
    const bool wide_offsets = (flags & 0x08) != 0;
    font_def f;
    f.bold = (flags & 0x01) != 0;
    f.italic = (flags & 0x02) != 0;
    r.u8();  // language
    f.name = font_name(r.bytes(r.u8()));
    const std::size_t count = r.u16();
    const std::size_t table_start = r.pos();
    std::vector<std::uint32_t> offsets;
    for (std::size_t i = 0; i < count; ++i) {
        // Flag 0x08 sets the width of every offset, including the code table offset that follows
        // them.
        offsets.push_back(wide_offsets ? r.u32() : r.u16());
    }
    // Version 3 outlines use 1024 * 20 = 20480 units per EM; the other versions use 1024.
    f.units_per_em = version == 3 ? 1024.0 * 20 : 1024.0;
    // With no glyphs, the code table offset is not read, and the font keeps only its name and
    // style.
    if (count == 0) {
        return f;
    }
    const std::size_t code_table = table_start + (wide_offsets ? r.u32() : r.u16());
    f.glyphs = read_glyphs(r, table_start, offsets, budget);
    // Flag 0x04 makes character codes 16-bit, and flag 0x80 says that layout metrics follow.
    read_codes_and_layout(r, code_table, (flags & 0x04) != 0, (flags & 0x80) != 0, f);
    return f;
}

text_run read_run_style(swf_reader& r, std::uint8_t flags, int version, const text_run& prev) {
    text_run run;
    // Font, colour, height and y carry over from the previous run, and the glyph list starts
    // empty.
    run.font_id = prev.font_id;
    run.color = prev.color;
    run.height = prev.height;
    run.y = prev.y;
    if ((flags & 0x08) != 0) {
        run.font_id = r.u16();
    }
    if ((flags & 0x04) != 0) {
        run.color = version == 2 ? read_rgba(r) : read_rgb(r);
    }
    return run;
}

}  // namespace

std::optional<std::size_t> font_def::glyph_for(char32_t c) const {
    const auto it = glyph_of.find(c);
    return it != glyph_of.end() ? std::optional<std::size_t>(it->second) : std::nullopt;
}

double font_def::kerning(char32_t first, char32_t second) const {
    if (!layout) {
        return 0;
    }
    const auto it = layout->kerning.find({first, second});
    return it != layout->kerning.end() ? it->second : 0;
}

font_def read_font(swf_reader& r, int version, edge_budget& budget) {
    return version == 1 ? read_font1(r, budget) : read_font23(r, version, budget);
}

text_def read_text(swf_reader& r, int version) {
    text_def t;
    read_rect(r);
    t.matrix = read_matrix(r);
    const unsigned glyph_bits = r.u8();
    const unsigned advance_bits = r.u8();
    text_run prev;
    double x = 0;
    for (std::uint8_t flags = r.u8(); flags != 0; flags = r.u8()) {
        text_run run = read_run_style(r, flags, version, prev);
        if ((flags & 0x01) != 0) {
            // x is set only when the run gives one; otherwise it continues from where the previous
            // run's advances left it.
            x = r.s16();
        }
        if ((flags & 0x02) != 0) {
            run.y = r.s16();
        }
        // The height comes after x and y in the record, even though it shares flag 0x08 with the
        // font id.
        if ((flags & 0x08) != 0) {
            run.height = r.u16();
        }
        const unsigned count = r.u8();
        for (unsigned i = 0; i < count; ++i) {
            text_glyph g;
            g.index = r.ub(glyph_bits);
            g.x = x;
            // Each glyph sits at the running x and moves it on by its advance. From x 100 with
            // advances 50 and 60, the glyphs are at 100 and 150, and x ends at 210.
            x += r.sb(advance_bits);
            run.glyphs.push_back(g);
        }
        // Glyph entries are bit-packed, so the next run must start on a byte boundary.
        r.align();
        prev = run;
        t.runs.push_back(std::move(run));
    }
    return t;
}

}  // namespace pixora
