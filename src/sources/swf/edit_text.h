// Text fields (DefineEditText) as the movie defines them: the box, the
// initial text and the format it starts in. Only that initial text is
// shown; nothing of ActionScript ever changes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sources/swf/swf_types.h"

namespace pixora {

enum class text_align : std::uint8_t { left, right, center, justify };

struct edit_text_def {
    swf_rect bounds;  // twips, in the field's own space
    std::optional<std::uint16_t> font_id;
    std::string font_class;  // a font named by its class instead of an id
    double height = 240;     // twips: 12 pixels unless the field says
    rgba color{0, 0, 0, 255};
    text_align align = text_align::left;
    double left_margin = 0;  // twips
    double right_margin = 0;
    double indent = 0;
    double leading = 0;
    bool word_wrap = false;
    bool multiline = false;
    bool password = false;
    bool border = false;        // a white box with a black frame
    bool html = false;          // the text is Flash's HTML subset
    bool use_outlines = false;  // embedded glyphs; otherwise a system font
    bool auto_size = false;     // the box grows to the text
    std::string text;           // UTF-8
};

// The tag body after the character id. `swf_version` decides how the text is
// encoded: UTF-8 from SWF 6 on, Latin-1 before.
edit_text_def read_edit_text(swf_reader& r, int swf_version);

}  // namespace pixora
