// The lowest layer of the test SWF writer: an MSB-first bit writer and the
// basic records (rectangle, matrix, colour transform, colours).
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace pixora::swf_test {

using bytes = std::vector<std::uint8_t>;

class bit_writer {
  public:
    // Writes the low n bits of v, highest first, starting a new zero byte whenever the last one is
    // full; ub(5, 3) on an empty writer gives 0xA0.
    void ub(std::uint32_t v, unsigned n) {
        for (unsigned i = n; i-- > 0;) {
            if (bit_ == 0) {
                data_.push_back(0);
            }
            if ((v >> i) & 1u) {
                data_.back() |= static_cast<std::uint8_t>(0x80u >> bit_);
            }
            bit_ = (bit_ + 1) % 8;
        }
    }
    // Masking keeps the two's-complement low bits, so sb(-1, 3) writes 111; values that need more
    // than n bits lose their top bits.
    void sb(std::int32_t v, unsigned n) { ub(static_cast<std::uint32_t>(v) & mask(n), n); }
    // Stores v as 16.16 fixed point, so fb(0.5, n) writes 32768.
    void fb(double v, unsigned n) { sb(static_cast<std::int32_t>(v * 65536.0), n); }
    void align() { bit_ = 0; }
    // Aligning first means bytes always start on a byte boundary even after a partial bit field.
    void u8(std::uint8_t v) {
        align();
        data_.push_back(v);
    }
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    // 16.16 fixed point, little-endian: fixed(9) is 0x00090000, written as 00 00 09 00.
    void fixed(double v) { u32(static_cast<std::uint32_t>(static_cast<std::int32_t>(v * 65536))); }
    // 8.8 fixed point: fixed8(1.0) is 0x0100, written as 00 01.
    void fixed8(double v) { u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v * 256))); }
    void append(const bytes& b) {
        align();
        data_.insert(data_.end(), b.begin(), b.end());
    }
    void str(const std::string& s) {
        align();
        data_.insert(data_.end(), s.begin(), s.end());
        data_.push_back(0);
    }
    const bytes& data() const { return data_; }

  private:
    // Shifting a 32-bit 1 by 32 is undefined, so the full mask is returned directly.
    static std::uint32_t mask(unsigned n) { return n >= 32 ? 0xffffffffu : (1u << n) - 1u; }
    bytes data_;
    unsigned bit_ = 0;  // bits used in the last byte; 0 = aligned
};

// Bits a signed field needs to hold every value given (at least 1).
inline unsigned sbits(std::initializer_list<std::int64_t> values) {
    // A b-bit signed field holds -2^(b-1) .. 2^(b-1)-1, so 500 needs 10 bits and 2000 needs 12.
    unsigned n = 1;
    for (std::int64_t v : values) {
        unsigned b = 1;
        while (v < -(std::int64_t{1} << (b - 1)) || v >= (std::int64_t{1} << (b - 1))) {
            ++b;
        }
        n = std::max(n, b);
    }
    return n;
}

struct color {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct mat {
    double sx = 1, r0 = 0, r1 = 0, sy = 1;  // ScaleX, RotateSkew0, RotateSkew1, ScaleY
    std::int32_t tx = 0, ty = 0;            // twips
};

inline mat translate(std::int32_t tx, std::int32_t ty) {
    return {1, 0, 0, 1, tx, ty};
}
inline mat scale_translate(double sx, double sy, std::int32_t tx, std::int32_t ty) {
    return {sx, 0, 0, sy, tx, ty};
}

struct cxform {
    int rm = 256, gm = 256, bm = 256, am = 256;
    int ra = 0, ga = 0, ba = 0, aa = 0;
};

// The argument order matches the record's field order: x range first, then y range.
inline void write_rect(bit_writer& w, std::int32_t xmin, std::int32_t xmax, std::int32_t ymin,
                       std::int32_t ymax) {
    w.align();
    const unsigned n = sbits({xmin, xmax, ymin, ymax});
    w.ub(n, 5);
    w.sb(xmin, n);
    w.sb(xmax, n);
    w.sb(ymin, n);
    w.sb(ymax, n);
    w.align();
}

inline void write_matrix(bit_writer& w, const mat& m) {
    w.align();
    auto fx = [](double v) { return static_cast<std::int64_t>(v * 65536.0); };
    // The scale fields are written only when a scale differs from 1; otherwise a single 0 flag bit
    // stands for identity scale.
    const bool scale = m.sx != 1 || m.sy != 1;
    w.ub(scale ? 1 : 0, 1);
    if (scale) {
        const unsigned n = sbits({fx(m.sx), fx(m.sy)});
        w.ub(n, 5);
        w.fb(m.sx, n);
        w.fb(m.sy, n);
    }
    const bool rotate = m.r0 != 0 || m.r1 != 0;
    w.ub(rotate ? 1 : 0, 1);
    if (rotate) {
        const unsigned n = sbits({fx(m.r0), fx(m.r1)});
        w.ub(n, 5);
        w.fb(m.r0, n);
        w.fb(m.r1, n);
    }
    // With no translation the count is 0 and the two sb calls write no bits.
    const unsigned n = (m.tx == 0 && m.ty == 0) ? 0 : sbits({m.tx, m.ty});
    w.ub(n, 5);
    w.sb(m.tx, n);
    w.sb(m.ty, n);
    w.align();
}

inline void write_cxform(bit_writer& w, const cxform& c, bool alpha) {
    w.align();
    // The default multipliers of 256 need 10 bits, which fits the 4-bit count field (at most 15).
    const unsigned n = sbits({c.rm, c.gm, c.bm, c.am, c.ra, c.ga, c.ba, c.aa});
    // Both the add-terms flag and the multiply-terms flag are always set, so all terms are written
    // even when they equal the defaults.
    w.ub(1, 1);
    w.ub(1, 1);
    w.ub(n, 4);
    for (int v : {c.rm, c.gm, c.bm}) {
        w.sb(v, n);
    }
    if (alpha) {
        w.sb(c.am, n);
    }
    for (int v : {c.ra, c.ga, c.ba}) {
        w.sb(v, n);
    }
    if (alpha) {
        w.sb(c.aa, n);
    }
    w.align();
}

inline void write_color(bit_writer& w, const color& c, bool alpha) {
    w.u8(c.r);
    w.u8(c.g);
    w.u8(c.b);
    if (alpha) {
        w.u8(c.a);
    }
}

}  // namespace pixora::swf_test
