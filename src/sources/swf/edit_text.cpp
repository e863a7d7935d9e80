/*
 * Decodes the body of a text-field definition into an edit_text_def: two flag bytes decide which
 * optional fields are present, those fields are read in the fixed order the format lays them out,
 * and text from movies before SWF 6 is converted from Latin-1 to UTF-8.
 */
#include "sources/swf/edit_text.h"

namespace pixora {

namespace {

// Each byte is one Latin-1 code point, and from 0x80 up it becomes a two-byte UTF-8 sequence, so
// 0xE9 gives 0xC3 0xA9.
std::string latin1_to_utf8(const std::string& in) {
    std::string out;
    for (const unsigned char c : in) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

// Any value outside 1 to 3 falls back to left.
text_align align_of(std::uint8_t v) {
    switch (v) {
        case 1:
            return text_align::right;
        case 2:
            return text_align::center;
        case 3:
            return text_align::justify;
        default:
            return text_align::left;
    }
}

}  // namespace

edit_text_def read_edit_text(swf_reader& r, int swf_version) {
    edit_text_def t;
    t.bounds = read_rect(r);
    // The reads below must keep this order: each field is present only when its flag is set, so
    // skipping or reordering one would shift every field after it.
    const std::uint8_t f1 = r.u8();
    const std::uint8_t f2 = r.u8();
    t.word_wrap = (f1 & 0x40) != 0;
    t.multiline = (f1 & 0x20) != 0;
    t.password = (f1 & 0x10) != 0;
    t.auto_size = (f2 & 0x40) != 0;
    t.border = (f2 & 0x08) != 0;
    t.html = (f2 & 0x02) != 0;
    t.use_outlines = (f2 & 0x01) != 0;
    if ((f1 & 0x01) != 0) {
        t.font_id = r.u16();
    }
    if ((f2 & 0x80) != 0) {
        t.font_class = r.string();
    }
    // A height follows whenever either form of font is given.
    if ((f1 & 0x01) != 0 || (f2 & 0x80) != 0) {
        t.height = r.u16();
    }
    if ((f1 & 0x04) != 0) {
        t.color = read_rgba(r);
    }
    if ((f1 & 0x02) != 0) {
        r.u16();  // maximum length, for typing only
    }
    if ((f2 & 0x20) != 0) {
        t.align = align_of(r.u8());
        t.left_margin = r.u16();
        t.right_margin = r.u16();
        t.indent = r.u16();
        t.leading = r.s16();
    }
    r.string();  // the variable a script would bind
    if ((f1 & 0x80) != 0) {
        const std::string text = r.string();
        t.text = swf_version >= 6 ? text : latin1_to_utf8(text);
    }
    return t;
}

}  // namespace pixora
