// A parsed SWF movie: its header, the dictionary of characters (shapes,
// morphs, bitmaps, sprites, fonts, texts) and the root timeline. Parsing
// reads every tag once, up front; the result is immutable.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include <QImage>

#include "sources/swf/edit_text.h"
#include "sources/swf/font_text.h"
#include "sources/swf/morph_shape.h"
#include "sources/swf/shape_def.h"
#include "sources/swf/swf_file.h"
#include "sources/swf/timeline.h"

namespace pixora {

struct bitmap_def {
    QImage image;  // ARGB32 premultiplied
};

struct sprite_def {
    timeline_def timeline;
};

using character =
    std::variant<shape_def, morph_def, bitmap_def, sprite_def, font_def, text_def, edit_text_def>;

class movie {
  public:
    // Skips a damaged element (a shape, bitmap, font, placement ...) and
    // reads on; a movie cut off in the middle keeps the frames before the
    // cut. Throws swf_error when no frame is left to draw, or a limit of
    // swf_limits.h is passed.
    static movie parse(std::span<const std::uint8_t> file);

    const swf_header& header() const { return header_; }
    const timeline_def& root() const { return root_; }
    // The colour the movie asks for; the player may override it.
    std::optional<rgba> background() const { return background_; }
    // Nothing for an id that no tag defined.
    const character* find(std::uint16_t id) const;
    const QImage* bitmap(std::uint16_t id) const;
    const font_def* font(std::uint16_t id) const;
    // A font of the movie by its name (any letter case) and style: how text
    // fields find the bold or italic face of their font. Null without one.
    const font_def* font_named(const std::string& name, bool bold, bool italic) const;
    // What was skipped while reading, first problems first; empty for a
    // movie read whole.
    const std::vector<std::string>& problems() const { return problems_; }

  private:
    friend class movie_parser;
    swf_header header_;
    timeline_def root_;
    std::unordered_map<std::uint16_t, character> dictionary_;
    std::vector<std::uint16_t> font_ids_;
    std::optional<rgba> background_;
    std::vector<std::string> problems_;
};

}  // namespace pixora
