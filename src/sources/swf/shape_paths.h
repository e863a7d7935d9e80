// Turns SWF edge records into drawable paths. Each edge names the fill on
// its left (fill style 0) and on its right (fill style 1); a region's
// outline is therefore scattered over many edges, some running the wrong
// way. The builder gathers every edge into the path of each style it
// borders, reversing it on the fill-style-0 side so that all of a style's
// edges run the same way round, then chains the pieces end to start into
// closed contours.
#pragma once

#include <cstdint>
#include <vector>

#include <QPainterPath>

#include "sources/swf/swf_types.h"

namespace pixora {

struct shape_edge {
    swf_point from;
    swf_point control;  // curves only
    swf_point to;
    bool curved = false;
    std::uint32_t fill0 = 0;  // 1-based style indices; 0 = none
    std::uint32_t fill1 = 0;
    std::uint32_t line = 0;
};

struct styled_path {
    std::uint32_t style = 0;  // 1-based index into the group's styles
    QPainterPath path;
};

struct group_paths {
    std::vector<styled_path> fills;    // ascending style index
    std::vector<styled_path> strokes;  // ascending style index
};

// no_close_lines[i] is true when line style i + 1 must not close a stroke
// that ends where it began.
group_paths build_group_paths(const std::vector<shape_edge>& edges, bool nonzero_winding,
                              const std::vector<bool>& no_close_lines = {});

// The fill paths only, for glyphs and masks.
QPainterPath build_fill_path(const std::vector<shape_edge>& edges, std::uint32_t style,
                             bool nonzero_winding);

}  // namespace pixora
