// Reading of the shape structures: fill and line style arrays, the packed
// shape records, and whole DefineShape1-4 tags and glyph outlines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <QPainterPath>

#include "sources/swf/shape_def.h"
#include "sources/swf/swf_reader.h"

namespace pixora {

// Counts edges over a whole movie so that no file can make the reader hold
// more than swf_limits::max_total_edges of them.
class edge_budget {
  public:
    void charge(std::size_t edges);

  private:
    std::size_t used_ = 0;
};

struct shape_record {
    enum class kind : std::uint8_t { end, style_change, straight, curved };
    kind type = kind::end;
    // style change
    bool has_move = false;
    std::int32_t move_x = 0;
    std::int32_t move_y = 0;
    std::optional<std::uint32_t> fill0;
    std::optional<std::uint32_t> fill1;
    std::optional<std::uint32_t> line;
    bool new_styles = false;  // the caller reads the arrays, then calls set_bits
    // edges: a straight delta, or the control delta and then the anchor delta
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::int32_t ax = 0;
    std::int32_t ay = 0;
};

class shape_record_reader {
  public:
    shape_record_reader(swf_reader& r, unsigned fill_bits, unsigned line_bits);
    shape_record next();
    void set_bits(unsigned fill_bits, unsigned line_bits);

  private:
    shape_record read_edge();

    swf_reader& r_;
    unsigned fill_bits_;
    unsigned line_bits_;
    std::size_t count_ = 0;
};

// Follows the records of one shape: the pen position and the current fill
// and line styles, turning each edge record into an edge.
class shape_pen {
  public:
    // A style index beyond the arrays means no style, as players treat it.
    void apply(const shape_record& rec, std::size_t fills, std::size_t lines);
    shape_edge edge(const shape_record& rec);
    void clear_styles() { fill0_ = fill1_ = line_ = 0; }

  private:
    std::int64_t x_ = 0;
    std::int64_t y_ = 0;
    std::uint32_t fill0_ = 0;
    std::uint32_t fill1_ = 0;
    std::uint32_t line_ = 0;
};

// Reads one SHAPE (bit counts, then records up to the end record) into
// edges. `fills`/`lines` bound the style indices; new style arrays are an
// error, as in glyphs and morphs.
std::vector<shape_edge> read_plain_shape(swf_reader& r, std::size_t fills, std::size_t lines,
                                         edge_budget& budget);

// `version` is the DefineShape number (1-4); it decides colour sizes,
// extended counts and LINESTYLE2.
fill_style read_fill_style(swf_reader& r, int version);
std::vector<fill_style> read_fill_styles(swf_reader& r, int version);
gradient_def read_gradient(swf_reader& r, int version, bool focal);
std::vector<line_style> read_line_styles(swf_reader& r, int version);
fill_style read_bitmap_fill(swf_reader& r, std::uint8_t type);
// The caps, join, scaling flags and miter limit of a LINESTYLE2 or
// MORPHLINESTYLE2 after its width(s); returns whether a fill style follows.
bool read_line2_flags(swf_reader& r, line_style& l);

// A DefineShape tag body after its character id.
shape_def read_shape(swf_reader& r, int version, edge_budget& budget);

// A glyph outline (SHAPE without styles) as one fill path in EM units.
QPainterPath read_glyph(swf_reader& r, edge_budget& budget);

}  // namespace pixora
