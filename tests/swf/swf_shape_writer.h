// Fill and line styles and a builder for SWF shape records, for tests.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "swf_bits_writer.h"

namespace pixora::swf_test {

// A gradient stop, written as its ratio byte followed by its colour.
struct stop {
    std::uint8_t ratio;
    color c;
};

// type selects which fields write_fill uses. 0x00 uses only c, and 0x10, 0x12 and 0x13 use m,
// stops, spread and interp, with focal added for 0x13. Any other type is written as bitmap plus m.
struct fill {
    std::uint8_t type = 0x00;
    color c;
    mat m;
    std::vector<stop> stops;
    std::uint8_t spread = 0;
    std::uint8_t interp = 0;
    double focal = 0;
    std::uint16_t bitmap = 0;
};

inline fill solid(color c) {
    fill f;
    f.c = c;
    return f;
}
// spread and interp end up in the top bits of the stop-count byte, so each must fit in two bits.
inline fill gradient(std::uint8_t type, mat m, std::vector<stop> stops, std::uint8_t spread = 0,
                     std::uint8_t interp = 0, double focal = 0) {
    fill f;
    f.type = type;
    f.m = m;
    f.stops = std::move(stops);
    f.spread = spread;
    f.interp = interp;
    f.focal = focal;
    return f;
}
// The default type 0x41, like any type that is neither solid nor a gradient code, takes the bitmap
// branch of write_fill.
inline fill bitmap_fill(std::uint16_t id, mat m, std::uint8_t type = 0x41) {
    fill f;
    f.type = type;
    f.bitmap = id;
    f.m = m;
    return f;
}

// version 3 and above writes colours with alpha; lower versions write RGB only.
inline void write_fill(bit_writer& w, const fill& f, int version) {
    w.u8(f.type);
    if (f.type == 0x00) {
        write_color(w, f.c, version >= 3);
    } else if (f.type == 0x10 || f.type == 0x12 || f.type == 0x13) {
        write_matrix(w, f.m);
        // Packs spread into bits 7-6, interp into bits 5-4 and the stop count into the low bits.
        // For example, spread 1, interp 1 and 2 stops give 0x40 | 0x10 | 2 = 0x52, so at most 15
        // stops fit.
        w.u8(static_cast<std::uint8_t>((f.spread << 6) | (f.interp << 4) | f.stops.size()));
        for (const auto& s : f.stops) {
            w.u8(s.ratio);
            write_color(w, s.c, version >= 3);
        }
        if (f.type == 0x13) {
            // The focal point goes last as 8.8 fixed, after the stops, and only for type 0x13.
            w.fixed8(f.focal);
        }
    } else {
        w.u16(f.bitmap);
        write_matrix(w, f.m);
    }
}

struct line {
    std::uint16_t width = 20;
    color c;
};

// One shape record as the builder keeps it until the bit sizes are known.
struct record {
    enum kind { style, straight, curve } type = style;
    std::optional<std::pair<std::int32_t, std::int32_t>> move;
    std::optional<std::uint32_t> f0, f1, ln;
    std::int32_t dx = 0, dy = 0, ax = 0, ay = 0;
    std::optional<std::pair<std::vector<fill>, std::vector<line>>> new_styles;
};

// Builds SHAPEWITHSTYLE (DefineShape1-4) and plain SHAPE (glyph) data.
class shape_builder {
  public:
    // version_ decides the colour format of fill and line styles in write_styles.
    explicit shape_builder(int version = 3) : version_(version) {}
    // Returns the 1-based position of the new fill, so the first fill is 1, for use as f0 or f1.
    // The index counts only shape-level fills, not those added through new_styles.
    std::uint32_t add_fill(const fill& f) {
        fills_.push_back(f);
        return static_cast<std::uint32_t>(fills_.size());
    }
    std::uint32_t add_line(const line& l) {
        lines_.push_back(l);
        return static_cast<std::uint32_t>(lines_.size());
    }
    // A style change: any of move-to, fill 0, fill 1, line.
    shape_builder& style(std::optional<std::pair<std::int32_t, std::int32_t>> move,
                         std::optional<std::uint32_t> f0 = {}, std::optional<std::uint32_t> f1 = {},
                         std::optional<std::uint32_t> ln = {}) {
        record r;
        r.move = move;
        r.f0 = f0;
        r.f1 = f1;
        r.ln = ln;
        records_.push_back(r);
        return *this;
    }
    // Later style indices refer to these new arrays. An f0 given here is still written before the
    // arrays, using the bit width in effect before this record.
    shape_builder& new_styles(std::vector<fill> fills, std::vector<line> lines,
                              std::optional<std::uint32_t> f0 = {}) {
        record r;
        r.new_styles = {std::move(fills), std::move(lines)};
        r.f0 = f0;
        records_.push_back(r);
        return *this;
    }
    shape_builder& line_to(std::int32_t dx, std::int32_t dy) {
        record r;
        r.type = record::straight;
        r.dx = dx;
        r.dy = dy;
        records_.push_back(r);
        return *this;
    }
    // The four values are stored as given and written in the order control x, control y, anchor x,
    // anchor y.
    shape_builder& curve_to(std::int32_t cx, std::int32_t cy, std::int32_t ax, std::int32_t ay) {
        record r;
        r.type = record::curve;
        r.dx = cx;
        r.dy = cy;
        r.ax = ax;
        r.ay = ay;
        records_.push_back(r);
        return *this;
    }
    // A closed axis-aligned rectangle starting at (x, y), clockwise on screen.
    shape_builder& rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                        std::optional<std::uint32_t> f0, std::optional<std::uint32_t> f1 = {},
                        std::optional<std::uint32_t> ln = {}) {
        // The move is absolute, while the four edges are relative and sum to zero, so the outline
        // closes back at (x, y).
        style(std::pair{x, y}, f0, f1, ln);
        return line_to(w, 0).line_to(0, h).line_to(-w, 0).line_to(0, -h);
    }

    // Index bit widths come from the shape-level style counts. For example, one fill and no lines
    // give 1 fill bit and 0 line bits.
    bytes with_styles() const {
        bit_writer w;
        write_styles(w, fills_, lines_);
        write_records(w, bits_for(fills_.size()), bits_for(lines_.size()));
        return w.data();
    }
    // A glyph: one fill style, no line styles.
    bytes shape_only() const {
        bit_writer w;
        write_records(w, 1, 0);
        return w.data();
    }
    // The records alone (with their bit counts), for morph end shapes.
    bytes records_only(std::size_t fill_count, std::size_t line_count) const {
        bit_writer w;
        write_records(w, bits_for(fill_count), bits_for(line_count));
        return w.data();
    }

  private:
    // Returns the smallest b with 2^b > n, the bits needed to hold index n: 0 gives 0, 1 gives 1,
    // 2 and 3 give 2, and 4 gives 3.
    static unsigned bits_for(std::size_t n) {
        unsigned b = 0;
        while ((std::size_t{1} << b) <= n) {
            ++b;
        }
        return b;
    }
    void write_styles(bit_writer& w, const std::vector<fill>& fills,
                      const std::vector<line>& lines) const {
        // Both counts are written as single bytes, so the fill and line arrays must each fit a
        // one-byte count.
        w.u8(static_cast<std::uint8_t>(fills.size()));
        for (const auto& f : fills) {
            write_fill(w, f, version_);
        }
        w.u8(static_cast<std::uint8_t>(lines.size()));
        for (const auto& l : lines) {
            w.u16(l.width);
            if (version_ >= 4) {
                w.u16(0);  // round caps and joins, colour follows
                write_color(w, l.c, true);
            } else {
                // Below version 4 a line style is a width and a colour, with alpha only from
                // version 3.
                write_color(w, l.c, version_ >= 3);
            }
        }
    }
    // fb and lb are copies that write_style_record may replace, so edges and style records after a
    // new_styles record use the new widths.
    void write_records(bit_writer& w, unsigned fb, unsigned lb) const {
        // The opening fill and line bit counts take four bits each.
        w.ub(fb, 4);
        w.ub(lb, 4);
        for (const auto& r : records_) {
            if (r.type == record::style) {
                write_style_record(w, r, fb, lb);
            } else if (r.type == record::straight) {
                // The bit width is at least 2 and is stored minus 2 in four bits. Both deltas
                // nonzero gives a general line. Otherwise the vertical flag is 1 when dx is 0 and
                // only the nonzero delta is written, so a (0, 0) edge goes out as vertical with dy
                // 0.
                const unsigned n = std::max(2u, sbits({r.dx, r.dy}));
                w.ub(1, 1);
                w.ub(1, 1);
                w.ub(n - 2, 4);
                if (r.dx != 0 && r.dy != 0) {
                    w.ub(1, 1);
                    w.sb(r.dx, n);
                    w.sb(r.dy, n);
                } else {
                    w.ub(0, 1);
                    w.ub(r.dx == 0 ? 1 : 0, 1);
                    w.sb(r.dx == 0 ? r.dy : r.dx, n);
                }
            } else {
                // Flags 1 then 0 mark an edge that is a curve. All four deltas share one width.
                const unsigned n = std::max(2u, sbits({r.dx, r.dy, r.ax, r.ay}));
                w.ub(1, 1);
                w.ub(0, 1);
                w.ub(n - 2, 4);
                for (std::int32_t v : {r.dx, r.dy, r.ax, r.ay}) {
                    w.sb(v, n);
                }
            }
        }
        // Six zero bits, a non-edge flag followed by five clear flags, form the end record.
        w.ub(0, 6);  // end of shape
        w.align();
    }
    // After the non-edge bit the flags go new styles, line, fill 1, fill 0, move, in that order. A
    // record with none of them set writes the same six zero bits as the end of shape.
    void write_style_record(bit_writer& w, const record& r, unsigned& fb, unsigned& lb) const {
        w.ub(0, 1);
        w.ub(r.new_styles ? 1 : 0, 1);
        w.ub(r.ln ? 1 : 0, 1);
        w.ub(r.f1 ? 1 : 0, 1);
        w.ub(r.f0 ? 1 : 0, 1);
        w.ub(r.move ? 1 : 0, 1);
        if (r.move) {
            const unsigned n = sbits({r.move->first, r.move->second});
            // The move's bit width takes five bits, and both coordinates share that width.
            w.ub(n, 5);
            w.sb(r.move->first, n);
            w.sb(r.move->second, n);
        }
        if (r.f0) {
            w.ub(*r.f0, fb);
        }
        if (r.f1) {
            w.ub(*r.f1, fb);
        }
        if (r.ln) {
            w.ub(*r.ln, lb);
        }
        // fb and lb are references, so updating them here carries the new widths into the rest of
        // write_records. The new widths are also written right after the new arrays.
        if (r.new_styles) {
            write_styles(w, r.new_styles->first, r.new_styles->second);
            fb = bits_for(r.new_styles->first.size());
            lb = bits_for(r.new_styles->second.size());
            w.ub(fb, 4);
            w.ub(lb, 4);
        }
    }

    int version_;
    std::vector<fill> fills_;
    std::vector<line> lines_;
    std::vector<record> records_;
};

}  // namespace pixora::swf_test
