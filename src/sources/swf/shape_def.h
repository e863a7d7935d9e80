// A shape as the SWF file describes it: fill and line styles and the edges
// that use them, in twips. New style arrays inside a shape start a new
// style group, drawn over the groups before it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sources/swf/shape_paths.h"
#include "sources/swf/swf_types.h"

namespace pixora {

enum class fill_kind : std::uint8_t {
    solid,
    linear_gradient,
    radial_gradient,
    focal_gradient,
    bitmap
};
enum class spread_mode : std::uint8_t { pad, reflect, repeat };

struct gradient_stop {
    double ratio = 0;  // 0..255
    rgba color;
};

struct gradient_def {
    spread_mode spread = spread_mode::pad;
    bool linear_rgb = false;  // interpolate in linear light instead of sRGB
    std::vector<gradient_stop> stops;
    double focal = 0;  // -1..1, focal gradients only
};

struct fill_style {
    fill_kind kind = fill_kind::solid;
    rgba color;
    swf_matrix matrix;  // gradient square or bitmap pixels to shape twips
    gradient_def gradient;
    std::uint16_t bitmap_id = 0;
    bool bitmap_repeat = true;
    bool bitmap_smooth = true;
};

enum class cap_style : std::uint8_t { round, none, square };
enum class join_style : std::uint8_t { round, bevel, miter };

struct line_style {
    double width = 0;  // twips
    rgba color;
    std::optional<fill_style> fill;
    cap_style start_cap = cap_style::round;
    cap_style end_cap = cap_style::round;
    join_style join = join_style::round;
    double miter_limit = 3;
    bool no_hscale = false;
    bool no_vscale = false;
    bool no_close = false;
};

struct style_group {
    std::vector<fill_style> fills;
    std::vector<line_style> lines;
    std::vector<shape_edge> edges;
    group_paths paths;  // built from edges once the group is complete
};

struct shape_def {
    swf_rect bounds;
    bool nonzero_winding = false;  // DefineShape4's UsesFillWindingRule
    std::vector<style_group> groups;
    std::size_t elements = 0;  // path elements over all groups: the cost of drawing it
};

// Counts the path elements of a finished shape into `elements`.
void count_elements(shape_def& s);

}  // namespace pixora
