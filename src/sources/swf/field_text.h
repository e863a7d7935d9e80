// The initial text of a text field as paragraphs of formatted spans: plain
// text broken at its line ends, or the subset of HTML Flash understands in
// text fields (<p align>, <br>, <font face size color>, <b>, <i> and the
// character entities); other tags are passed over, their text kept.
#pragma once

#include <string>
#include <vector>

#include "sources/swf/edit_text.h"

namespace pixora {

struct text_format {
    std::string face;   // empty: the field's own font
    double size = 240;  // twips
    rgba color{0, 0, 0, 255};
    bool bold = false;
    bool italic = false;
};

struct text_span {
    std::u32string text;
    text_format format;
};

struct text_paragraph {
    text_align align = text_align::left;
    std::vector<text_span> spans;
};

// At least one paragraph, perhaps empty. A password field shows one '*' for
// every character.
std::vector<text_paragraph> field_paragraphs(const edit_text_def& field, const text_format& base);

}  // namespace pixora
