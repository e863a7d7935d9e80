// Draws a text field: its box and frame when it has a border, and its
// initial text laid out in lines, with the field's 2-pixel gutter, margins,
// indent, leading, alignment and word wrap, clipped to the box. Text is
// drawn from the movie's embedded glyphs when the field uses outlines,
// otherwise from a system font of the name the movie gives, falling back to
// one that holds Chinese characters.
#pragma once

#include <functional>

#include <QPainter>

#include "sources/swf/edit_text.h"
#include "sources/swf/font_text.h"
#include "sources/swf/swf_types.h"

namespace pixora {

// The embedded font a span asks for: by name, bold and italic, or the
// field's own font for an empty name. May return null.
using font_finder = std::function<const font_def*(const std::string& face, bool bold, bool italic)>;

// `device` maps the field's twips to image pixels. With `mask` everything is
// drawn white. Returns the number of glyphs drawn, for the frame's budget.
std::size_t draw_text_field(QPainter& p, const edit_text_def& field, const font_finder& fonts,
                            const QTransform& device, const color_transform& cx, bool mask);

}  // namespace pixora
