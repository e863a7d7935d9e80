// DefineMorphShape and DefineMorphShape2: a start and an end shape with
// paired styles and edges; a placed morph shows the shape interpolated by
// its ratio (0 = start, 65535 = end).
#pragma once

#include <cstdint>
#include <vector>

#include "sources/swf/shape_def.h"
#include "sources/swf/shape_records.h"

namespace pixora {

struct morph_def {
    std::vector<fill_style> start_fills;
    std::vector<fill_style> end_fills;
    std::vector<line_style> start_lines;
    std::vector<line_style> end_lines;
    std::vector<shape_edge> start_edges;  // carry the style indices
    std::vector<shape_edge> end_edges;    // geometry only, paired by position
};

// The tag body after the character id; `version` is 1 or 2.
morph_def read_morph_shape(swf_reader& r, int version, edge_budget& budget);

// The shape at `ratio` (0..65535), with its paths built.
shape_def morph_at(const morph_def& m, std::uint16_t ratio);

}  // namespace pixora
