/*
 * Decodes the shape part of DefineShape tags and glyph outlines. Style arrays are read byte by
 * byte, then a shape_record_reader pulls bit-packed records one at a time while a shape_pen tracks
 * the position and current styles and turns each edge record into an absolute shape_edge.
 * read_shape collects edges into a style_group until a record brings new style arrays; that group
 * is then charged to the budget, turned into paths by build_group_paths and its edges freed. New
 * arrays and bit widths are read before the record's own style change applies. The edge_budget is
 * shared across calls, so its total is movie-wide.
 */
#include "sources/swf/shape_records.h"

#include <string>

#include "sources/swf/swf_error.h"
#include "sources/swf/swf_limits.h"

namespace pixora {

// The total accumulates over every call; passing the limit throws swf_limit_error, which ends the
// reading of the whole movie. The check runs after a shape's edges were read, so the charge covers
// edges already held.
void edge_budget::charge(std::size_t edges) {
    used_ += edges;
    if (used_ > swf_limits::max_total_edges) {
        throw swf_limit_error("SWF: the movie has more than " +
                              std::to_string(swf_limits::max_total_edges) + " shape edges");
    }
}

shape_record_reader::shape_record_reader(swf_reader& r, unsigned fill_bits, unsigned line_bits)
    : r_(r), fill_bits_(fill_bits), line_bits_(line_bits) {}

void shape_record_reader::set_bits(unsigned fill_bits, unsigned line_bits) {
    fill_bits_ = fill_bits;
    line_bits_ = line_bits;
}

shape_record shape_record_reader::next() {
    // count_ belongs to this reader, so the limit is per shape and counts style changes and the
    // end record as well as edges.
    if (++count_ > swf_limits::max_records_per_shape) {
        r_.fail("shape has more than " + std::to_string(swf_limits::max_records_per_shape) +
                " records");
    }
    // A first bit of 1 marks an edge record; 0 marks a style-change or end record, whose next five
    // bits are flags.
    if (r_.flag()) {
        return read_edge();
    }
    // Flag bits: 0x10 new styles, 0x08 line, 0x04 fill1, 0x02 fill0, 0x01 move. The fields follow
    // in the order move, fill0, fill1, line, so for flags 0x05 a move and then a fill1 index are
    // read.
    const std::uint32_t flags = r_.ub(5);
    shape_record rec;
    if (flags == 0) {
        return rec;  // end of shape
    }
    rec.type = shape_record::kind::style_change;
    rec.new_styles = (flags & 0x10) != 0;
    if ((flags & 0x01) != 0) {
        // Both coordinates share one 5-bit width. They are absolute positions, not deltas, because
        // shape_pen::apply assigns them.
        const unsigned bits = r_.ub(5);
        rec.has_move = true;
        rec.move_x = r_.sb(bits);
        rec.move_y = r_.sb(bits);
    }
    if ((flags & 0x02) != 0) {
        rec.fill0 = r_.ub(fill_bits_);
    }
    if ((flags & 0x04) != 0) {
        rec.fill1 = r_.ub(fill_bits_);
    }
    if ((flags & 0x08) != 0) {
        rec.line = r_.ub(line_bits_);
    }
    return rec;
}

shape_record shape_record_reader::read_edge() {
    shape_record rec;
    const bool straight = r_.flag();
    // The field stores the width minus 2, so deltas take 2 to 17 bits; a field of 10 gives 12-bit
    // deltas.
    const unsigned bits = r_.ub(4) + 2;
    if (straight) {
        rec.type = shape_record::kind::straight;
        // When the general-line flag is clear, a second flag picks vertical (dy only) or
        // horizontal (dx only), and the other delta stays 0.
        if (r_.flag()) {  // general line
            rec.dx = r_.sb(bits);
            rec.dy = r_.sb(bits);
        } else if (r_.flag()) {  // vertical
            rec.dy = r_.sb(bits);
        } else {
            rec.dx = r_.sb(bits);
        }
        return rec;
    }
    rec.type = shape_record::kind::curved;
    // Both pairs are relative: shape_pen::edge adds dx,dy to reach the control point, then ax,ay
    // from there to reach the end point.
    rec.dx = r_.sb(bits);
    rec.dy = r_.sb(bits);
    rec.ax = r_.sb(bits);
    rec.ay = r_.sb(bits);
    return rec;
}

namespace {

// In extended formats (version 2 and later), the byte value 0xff escapes to a following 16-bit
// count; in version 1 the value 255 is the count itself.
std::size_t read_count(swf_reader& r, bool extended) {
    std::size_t n = r.u8();
    if (n == 0xff && extended) {
        n = r.u16();
    }
    return n;
}

// DefineShape3 and later store RGBA colours; earlier versions store RGB.
rgba read_color(swf_reader& r, int version) {
    return version >= 3 ? read_rgba(r) : read_rgb(r);
}

// The no_close flags are passed by position, so line style index i + 1 maps to entry i. The edges
// are released afterwards because the group keeps only the paths.
void finish_group(style_group& g, bool nonzero) {
    std::vector<bool> no_close;
    no_close.reserve(g.lines.size());
    for (const auto& l : g.lines) {
        no_close.push_back(l.no_close);
    }
    g.paths = build_group_paths(g.edges, nonzero, no_close);
    g.edges.clear();
    g.edges.shrink_to_fit();
}

}  // namespace

void shape_pen::apply(const shape_record& rec, std::size_t fills, std::size_t lines) {
    if (rec.has_move) {
        x_ = rec.move_x;
        y_ = rec.move_y;
    }
    // An absent field keeps the current style, and an index above the array size becomes 0 (no
    // style). With 3 fills, fill1 = 5 becomes 0 and fill1 = 3 stays 3.
    auto pick = [](std::optional<std::uint32_t> v, std::uint32_t cur, std::size_t n) {
        return !v ? cur : (*v <= n ? *v : 0u);
    };
    fill0_ = pick(rec.fill0, fill0_, fills);
    fill1_ = pick(rec.fill1, fill1_, fills);
    line_ = pick(rec.line, line_, lines);
}

// The pen is 64-bit, so summing 32-bit deltas does not wrap. Each edge starts at the current pen
// and moves the pen to its end, so consecutive edges share endpoints.
shape_edge shape_pen::edge(const shape_record& rec) {
    shape_edge e;
    e.from = {double(x_), double(y_)};
    e.curved = rec.type == shape_record::kind::curved;
    x_ += rec.dx;
    y_ += rec.dy;
    if (e.curved) {
        e.control = {double(x_), double(y_)};
        x_ += rec.ax;
        y_ += rec.ay;
    }
    e.to = {double(x_), double(y_)};
    e.fill0 = fill0_;
    e.fill1 = fill1_;
    e.line = line_;
    return e;
}

std::vector<shape_edge> read_plain_shape(swf_reader& r, std::size_t fills, std::size_t lines,
                                         edge_budget& budget) {
    // The fill width comes first in the stream; the line width is read next as the constructor
    // argument.
    const unsigned fill_bits = r.ub(4);
    shape_record_reader records(r, fill_bits, r.ub(4));
    shape_pen pen;
    std::vector<shape_edge> edges;
    for (shape_record rec = records.next(); rec.type != shape_record::kind::end;
         rec = records.next()) {
        if (rec.type != shape_record::kind::style_change) {
            edges.push_back(pen.edge(rec));
        } else if (rec.new_styles) {
            r.fail("this shape cannot define new styles");
        } else {
            pen.apply(rec, fills, lines);
        }
    }
    // Charged once after the whole shape, so the budget sees its full edge count.
    budget.charge(edges.size());
    return edges;
}

gradient_def read_gradient(swf_reader& r, int version, bool focal) {
    const std::uint8_t head = r.u8();
    gradient_def g;
    // The top two bits give the spread (1 reflect, 2 repeat, anything else pad). The next two
    // select linear RGB when 1, and the low four give the stop count, so there are at most 15
    // stops.
    const unsigned spread = head >> 6;
    g.spread =
        spread == 1 ? spread_mode::reflect : (spread == 2 ? spread_mode::repeat : spread_mode::pad);
    g.linear_rgb = ((head >> 4) & 3) == 1;
    const unsigned count = head & 0x0f;
    for (unsigned i = 0; i < count; ++i) {
        gradient_stop s;
        s.ratio = r.u8();
        s.color = read_color(r, version);
        g.stops.push_back(s);
    }
    if (focal) {
        // Only focal gradients (type 0x13) end with an 8.8 fixed focal point.
        g.focal = r.fixed8();
    }
    return g;
}

fill_style read_bitmap_fill(swf_reader& r, std::uint8_t type) {
    fill_style f;
    f.kind = fill_kind::bitmap;
    f.bitmap_id = r.u16();
    f.matrix = read_matrix(r);
    // Types 0x40 and 0x42 repeat while 0x41 and 0x43 do not; 0x40 and 0x41 are smoothed while 0x42
    // and 0x43 are not.
    f.bitmap_repeat = type == 0x40 || type == 0x42;
    f.bitmap_smooth = type == 0x40 || type == 0x41;
    return f;
}

fill_style read_fill_style(swf_reader& r, int version) {
    const std::uint8_t type = r.u8();
    fill_style f;
    // 0x00 is solid, 0x10 linear, 0x12 radial, 0x13 focal radial, and 0x40 to 0x43 are bitmaps.
    switch (type) {
        case 0x00:
            f.color = read_color(r, version);
            return f;
        case 0x10:
        case 0x12:
        case 0x13:
            f.kind = type == 0x10
                         ? fill_kind::linear_gradient
                         : (type == 0x12 ? fill_kind::radial_gradient : fill_kind::focal_gradient);
            f.matrix = read_matrix(r);
            f.gradient = read_gradient(r, version, type == 0x13);
            return f;
        case 0x40:
        case 0x41:
        case 0x42:
        case 0x43:
            return read_bitmap_fill(r, type);
        default:
            r.fail("unknown fill style type " + std::to_string(type));
    }
}

std::vector<fill_style> read_fill_styles(swf_reader& r, int version) {
    const std::size_t n = read_count(r, version >= 2);
    std::vector<fill_style> out;
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(read_fill_style(r, version));
    }
    return out;
}

namespace {

cap_style cap_of(std::uint32_t v) {
    // 2-bit cap codes: 1 gives none, 2 gives square, and 0 or 3 gives round.
    return v == 1 ? cap_style::none : (v == 2 ? cap_style::square : cap_style::round);
}

line_style read_line_style2(swf_reader& r) {
    line_style l;
    l.width = r.u16();
    if (read_line2_flags(r, l)) {
        // The fill is parsed as a version-4 fill style, so its colours are RGBA.
        l.fill = read_fill_style(r, 4);
    } else {
        l.color = read_rgba(r);
    }
    return l;
}

}  // namespace

bool read_line2_flags(swf_reader& r, line_style& l) {
    l.start_cap = cap_of(r.ub(2));
    const std::uint32_t join = r.ub(2);
    // Join codes: 1 gives bevel, 2 gives miter, and anything else gives round.
    l.join = join == 1 ? join_style::bevel : (join == 2 ? join_style::miter : join_style::round);
    const bool has_fill = r.flag();
    l.no_hscale = r.flag();
    l.no_vscale = r.flag();
    // These six bits are skipped only to reach the no-close flag and the end cap that follow.
    r.ub(6);  // pixel hinting, reserved
    l.no_close = r.flag();
    l.end_cap = cap_of(r.ub(2));
    if (l.join == join_style::miter) {
        // The limit is 8.8 fixed and present only for miter joins; 0x0300 gives 3.0.
        l.miter_limit = r.u16() / 256.0;
    }
    return has_fill;
}

std::vector<line_style> read_line_styles(swf_reader& r, int version) {
    const std::size_t n = read_count(r, version >= 2);
    std::vector<line_style> out;
    for (std::size_t i = 0; i < n; ++i) {
        // Version 4 uses LINESTYLE2 with caps and joins; earlier versions hold only a width and a
        // colour.
        if (version >= 4) {
            out.push_back(read_line_style2(r));
            continue;
        }
        line_style l;
        l.width = r.u16();
        l.color = read_color(r, version);
        out.push_back(l);
    }
    return out;
}

shape_def read_shape(swf_reader& r, int version, edge_budget& budget) {
    shape_def s;
    s.bounds = read_rect(r);
    if (version >= 4) {
        // DefineShape4 adds an edge-bounds rect, read and dropped, and a flags byte whose 0x04 bit
        // selects nonzero winding.
        read_rect(r);  // edge bounds
        s.nonzero_winding = (r.u8() & 0x04) != 0;
    }
    style_group g;
    g.fills = read_fill_styles(r, version);
    g.lines = read_line_styles(r, version);
    const unsigned fill_bits = r.ub(4);
    shape_record_reader records(r, fill_bits, r.ub(4));
    shape_pen pen;
    for (shape_record rec = records.next(); rec.type != shape_record::kind::end;
         rec = records.next()) {
        if (rec.type != shape_record::kind::style_change) {
            g.edges.push_back(pen.edge(rec));
            continue;
        }
        // The current group's edges refer to the old arrays, so they are charged and turned into
        // paths before the new arrays are read. The pen keeps its position but resets its styles
        // to 0, since old indices would point into the new arrays.
        if (rec.new_styles) {
            budget.charge(g.edges.size());
            finish_group(g, s.nonzero_winding);
            s.groups.push_back(std::move(g));
            g = style_group{};
            g.fills = read_fill_styles(r, version);
            g.lines = read_line_styles(r, version);
            const unsigned fb = r.ub(4);
            records.set_bits(fb, r.ub(4));
            pen.clear_styles();
        }
        // This also runs for new-styles records, after the switch, so that record's own indices
        // are checked against and refer to the new arrays.
        pen.apply(rec, g.fills.size(), g.lines.size());
    }
    // The group ended by the end record is finished the same way, so a shape always has at least
    // one group, even one with no edges.
    budget.charge(g.edges.size());
    finish_group(g, s.nonzero_winding);
    s.groups.push_back(std::move(g));
    count_elements(s);
    return s;
}

// Any fill index counts as the glyph's one fill.
void count_elements(shape_def& s) {
    // Sums QPainterPath element counts over the fill and stroke paths of every group, starting
    // again from zero.
    s.elements = 0;
    for (const auto& g : s.groups) {
        for (const auto& f : g.paths.fills) {
            s.elements += static_cast<std::size_t>(f.path.elementCount());
        }
        for (const auto& l : g.paths.strokes) {
            s.elements += static_cast<std::size_t>(l.path.elementCount());
        }
    }
}

QPainterPath read_glyph(swf_reader& r, edge_budget& budget) {
    // Glyphs have no style arrays, so the maximal bounds let every index through. Every nonzero
    // fill index is then folded to 1, so each filled side joins one style, which is built with
    // even-odd winding.
    std::vector<shape_edge> edges = read_plain_shape(r, 0xffffffffu, 0xffffffffu, budget);
    for (auto& e : edges) {
        e.fill0 = e.fill0 != 0 ? 1 : 0;
        e.fill1 = e.fill1 != 0 ? 1 : 0;
    }
    return build_fill_path(edges, 1, false);
}

}  // namespace pixora
