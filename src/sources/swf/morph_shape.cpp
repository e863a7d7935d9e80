/*
 * Reads a morph shape's paired start and end styles and edge lists, and builds the shape at a
 * given ratio by interpolating each pair. Styles come in start/end pairs read side by side. The
 * start edges, read with the style counts, carry the style indices. The end edges, reached through
 * an offset, give only geometry and are matched to the start edges by position. morph_at mixes
 * everything with one factor and then builds paths from the mixed edges.
 */
#include "sources/swf/morph_shape.h"

#include <cmath>
#include <utility>

namespace pixora {

namespace {

using fill_pair = std::pair<fill_style, fill_style>;

// The head byte carries spread and interpolation modes as in GRADIENT;
// focal gradients end with a start and an end focal point.
fill_pair read_morph_gradient(swf_reader& r, std::uint8_t type) {
    fill_style s;
    // 0x10 is linear and 0x12 radial; any other type that reaches here (only 0x13 does) is focal.
    s.kind = type == 0x10 ? fill_kind::linear_gradient
                          : (type == 0x12 ? fill_kind::radial_gradient : fill_kind::focal_gradient);
    fill_style e = s;
    s.matrix = read_matrix(r);
    e.matrix = read_matrix(r);
    const std::uint8_t head = r.u8();
    // The top two bits pick the spread: 1 is reflect, 2 is repeat, 0 or 3 is pad. Bits 4-5 equal
    // to 1 mean linear-RGB interpolation.
    const unsigned spread = head >> 6;
    s.gradient.spread = e.gradient.spread =
        spread == 1 ? spread_mode::reflect : (spread == 2 ? spread_mode::repeat : spread_mode::pad);
    s.gradient.linear_rgb = e.gradient.linear_rgb = ((head >> 4) & 3) == 1;
    // The low four bits count the records. Each record is a start ratio and colour followed by an
    // end ratio and colour.
    for (unsigned i = 0; i < (head & 0x0fu); ++i) {
        s.gradient.stops.push_back({double(r.u8()), read_rgba(r)});
        e.gradient.stops.push_back({double(r.u8()), read_rgba(r)});
    }
    if (type == 0x13) {
        s.gradient.focal = r.fixed8();
        e.gradient.focal = r.fixed8();
    }
    return {s, e};
}

fill_pair read_morph_fill(swf_reader& r) {
    const std::uint8_t type = r.u8();
    fill_style s;
    fill_style e;
    switch (type) {
        case 0x00:
            s.color = read_rgba(r);
            e.color = read_rgba(r);
            return {s, e};
        case 0x10:
        case 0x12:
        case 0x13:
            return read_morph_gradient(r, type);
        case 0x40:
        case 0x41:
        case 0x42:
        case 0x43:
            // The end fill shares everything with the start fill except its matrix, which is read
            // separately.
            s = read_bitmap_fill(r, type);
            e = s;
            e.matrix = read_matrix(r);
            return {s, e};
        default:
            r.fail("unknown morph fill style type " + std::to_string(type));
    }
}

std::size_t read_count(swf_reader& r) {
    std::size_t n = r.u8();
    // A byte of 0xff is an escape for a 16-bit count that follows.
    return n == 0xff ? r.u16() : n;
}

std::pair<line_style, line_style> read_morph_line(swf_reader& r, int version) {
    line_style s;
    line_style e;
    s.width = r.u16();
    e.width = r.u16();
    if (version == 1) {
        s.color = read_rgba(r);
        e.color = read_rgba(r);
        return {s, e};
    }
    // Saved because e is later replaced by a copy of s, which would otherwise carry the start
    // width.
    const double end_width = e.width;
    // When the flags mark the line as filled, a morph fill pair follows in place of the two
    // colours.
    if (read_line2_flags(r, s)) {
        auto [fs, fe] = read_morph_fill(r);
        e = s;
        s.fill = fs;
        e.fill = fe;
    } else {
        s.color = read_rgba(r);
        e = s;
        e.color = read_rgba(r);
    }
    e.width = end_width;
    return {s, e};
}

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

swf_point lerp(swf_point a, swf_point b, double t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}

rgba lerp(rgba a, rgba b, double t) {
    auto ch = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(lerp(x, y, t)));
    };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

swf_matrix lerp(const swf_matrix& a, const swf_matrix& b, double t) {
    return {lerp(a.a, b.a, t), lerp(a.b, b.b, t),   lerp(a.c, b.c, t),
            lerp(a.d, b.d, t), lerp(a.tx, b.tx, t), lerp(a.ty, b.ty, t)};
}

fill_style lerp(const fill_style& a, const fill_style& b, double t) {
    fill_style f = a;
    f.color = lerp(a.color, b.color, t);
    f.matrix = lerp(a.matrix, b.matrix, t);
    f.gradient.focal = lerp(a.gradient.focal, b.gradient.focal, t);
    // Stops pair by index up to the shorter list; extra start stops keep their start values.
    for (std::size_t i = 0; i < f.gradient.stops.size() && i < b.gradient.stops.size(); ++i) {
        f.gradient.stops[i].ratio = lerp(a.gradient.stops[i].ratio, b.gradient.stops[i].ratio, t);
        f.gradient.stops[i].color = lerp(a.gradient.stops[i].color, b.gradient.stops[i].color, t);
    }
    return f;
}

// A straight edge paired with a curve becomes a curve with its control
// point halfway along.
shape_edge as_curve(const shape_edge& e) {
    if (e.curved) {
        return e;
    }
    shape_edge c = e;
    c.curved = true;
    // A control point at the midpoint draws the same line, so the edge can blend point by point
    // with a true curve.
    c.control = {(e.from.x + e.to.x) / 2, (e.from.y + e.to.y) / 2};
    return c;
}

shape_edge lerp_edge(const shape_edge& s, const shape_edge& e, double t) {
    // Two straight edges stay straight; if either is curved, both are turned into curves first.
    if (!s.curved && !e.curved) {
        shape_edge out = s;
        out.from = lerp(s.from, e.from, t);
        out.to = lerp(s.to, e.to, t);
        return out;
    }
    const shape_edge a = as_curve(s);
    const shape_edge b = as_curve(e);
    shape_edge out = a;
    out.from = lerp(a.from, b.from, t);
    out.control = lerp(a.control, b.control, t);
    out.to = lerp(a.to, b.to, t);
    return out;
}

}  // namespace

morph_def read_morph_shape(swf_reader& r, int version, edge_budget& budget) {
    read_rect(r);  // start bounds
    read_rect(r);  // end bounds
    if (version == 2) {
        read_rect(r);  // start edge bounds
        read_rect(r);  // end edge bounds
        r.u8();
    }
    const std::uint32_t offset = r.u32();
    // The offset counts from the position just after it and points at the end edges; the fill and
    // line styles lie in between.
    const std::size_t end_edges_at = r.pos() + offset;
    morph_def m;
    for (std::size_t i = 0, n = read_count(r); i < n; ++i) {
        auto [s, e] = read_morph_fill(r);
        m.start_fills.push_back(std::move(s));
        m.end_fills.push_back(std::move(e));
    }
    for (std::size_t i = 0, n = read_count(r); i < n; ++i) {
        auto [s, e] = read_morph_line(r, version);
        m.start_lines.push_back(std::move(s));
        m.end_lines.push_back(std::move(e));
    }
    m.start_edges = read_plain_shape(r, m.start_fills.size(), m.start_lines.size(), budget);
    r.seek(end_edges_at);
    // The end edge count must match the start edge count, because edges pair by index.
    m.end_edges = read_plain_shape(r, 0, 0, budget);  // moves and edges only
    if (m.end_edges.size() != m.start_edges.size()) {
        r.fail("morph shape has " + std::to_string(m.start_edges.size()) + " start edges but " +
               std::to_string(m.end_edges.size()) + " end edges");
    }
    return m;
}

shape_def morph_at(const morph_def& m, std::uint16_t ratio) {
    // Ratio 0 is the start and 65535 the end; 32768 gives t of about 0.5.
    const double t = ratio / 65535.0;
    style_group g;
    for (std::size_t i = 0; i < m.start_fills.size(); ++i) {
        g.fills.push_back(lerp(m.start_fills[i], m.end_fills[i], t));
    }
    std::vector<bool> no_close;
    for (std::size_t i = 0; i < m.start_lines.size(); ++i) {
        line_style l = m.start_lines[i];
        const line_style& e = m.end_lines[i];
        l.width = lerp(l.width, e.width, t);
        l.color = lerp(l.color, e.color, t);
        // Line fills blend only when both ends have one; otherwise the start's fill stays.
        if (l.fill && e.fill) {
            l.fill = lerp(*l.fill, *e.fill, t);
        }
        no_close.push_back(l.no_close);
        g.lines.push_back(std::move(l));
    }
    std::vector<shape_edge> edges;
    edges.reserve(m.start_edges.size());
    for (std::size_t i = 0; i < m.start_edges.size(); ++i) {
        edges.push_back(lerp_edge(m.start_edges[i], m.end_edges[i], t));
    }
    // Paths are built from the blended edges, using the no_close flags of the start lines.
    g.paths = build_group_paths(edges, false, no_close);
    shape_def s;
    s.groups.push_back(std::move(g));
    count_elements(s);
    return s;
}

}  // namespace pixora
