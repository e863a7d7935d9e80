/*
 * Composes matrices and colour transforms, clamps colour channels, and reads the colour,
 * rectangle, matrix and colour-transform records through swf_reader. The bit-packed readers align
 * before and after, since each of those records starts and ends on a byte boundary.
 */
#include "sources/swf/swf_types.h"

#include <algorithm>
#include <cmath>

namespace pixora {

// The result applies m first, then this matrix; m's translation passes through this matrix's
// linear part before tx and ty are added.
swf_matrix swf_matrix::operator*(const swf_matrix& m) const {
    swf_matrix r;
    r.a = a * m.a + c * m.b;
    r.b = b * m.a + d * m.b;
    r.c = a * m.c + c * m.d;
    r.d = b * m.c + d * m.d;
    r.tx = a * m.tx + c * m.ty + tx;
    r.ty = b * m.tx + d * m.ty + ty;
    return r;
}

bool swf_matrix::finite() const {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
           std::isfinite(tx) && std::isfinite(ty);
}

// !(v > 0) sends negatives and NaN to 0; other values truncate, so 254.9 gives 254.
std::uint8_t clamp_channel(double v) {
    if (!(v > 0)) {
        return 0;
    }
    return v >= 255 ? 255 : static_cast<std::uint8_t>(v);  // truncates, as the format does
}

// Each channel is c * multiplier + add, then clamped. Example: red 200 with mr 0.5 and ar 20 gives
// 120.
rgba color_transform::apply(rgba c) const {
    return {clamp_channel(c.r * mr + ar), clamp_channel(c.g * mg + ag),
            clamp_channel(c.b * mb + ab), clamp_channel(c.a * ma + aa)};
}

// The outer multiplier scales the inner add term before the outer add term is added, so applying
// the product equals applying inner and then this one.
color_transform color_transform::operator*(const color_transform& in) const {
    color_transform r;
    r.mr = mr * in.mr;
    r.mg = mg * in.mg;
    r.mb = mb * in.mb;
    r.ma = ma * in.ma;
    r.ar = mr * in.ar + ar;
    r.ag = mg * in.ag + ag;
    r.ab = mb * in.ab + ab;
    r.aa = ma * in.aa + aa;
    return r;
}

bool color_transform::is_identity() const {
    return mr == 1 && mg == 1 && mb == 1 && ma == 1 && ar == 0 && ag == 0 && ab == 0 && aa == 0;
}

rgba read_rgb(swf_reader& r) {
    rgba c;
    c.r = r.u8();
    c.g = r.u8();
    c.b = r.u8();
    return c;
}

rgba read_rgba(swf_reader& r) {
    rgba c = read_rgb(r);
    c.a = r.u8();
    return c;
}

// Alpha comes first in ARGB records.
rgba read_argb(swf_reader& r) {
    const std::uint8_t a = r.u8();
    rgba c = read_rgb(r);
    c.a = a;
    return c;
}

// A 5-bit width n, then four signed n-bit fields in the order xmin, xmax, ymin, ymax; n = 0 leaves
// all four at 0.
swf_rect read_rect(swf_reader& r) {
    r.align();
    const unsigned n = r.ub(5);
    swf_rect rc;
    rc.xmin = r.sb(n);
    rc.xmax = r.sb(n);
    rc.ymin = r.sb(n);
    rc.ymax = r.sb(n);
    r.align();
    return rc;
}

// The scale pair and the rotate pair are each optional and keep 1 and 0 when absent; the
// translation is always present and is read in whole twips.
swf_matrix read_matrix(swf_reader& r) {
    r.align();
    swf_matrix m;
    if (r.flag()) {
        const unsigned n = r.ub(5);
        m.a = r.fb(n);
        m.d = r.fb(n);
    }
    if (r.flag()) {
        const unsigned n = r.ub(5);
        m.b = r.fb(n);
        m.c = r.fb(n);
    }
    const unsigned n = r.ub(5);
    m.tx = r.sb(n);
    m.ty = r.sb(n);
    r.align();
    return m;
}

// The add flag comes before the multiply flag. Multiply terms are 8.8, so 256 is 1.0; without
// alpha, ma stays 1 and aa stays 0.
color_transform read_cxform(swf_reader& r, bool with_alpha) {
    r.align();
    const bool has_add = r.flag();
    const bool has_mult = r.flag();
    const unsigned n = r.ub(4);
    color_transform cx;
    if (has_mult) {
        cx.mr = r.sb(n) / 256.0;
        cx.mg = r.sb(n) / 256.0;
        cx.mb = r.sb(n) / 256.0;
        cx.ma = with_alpha ? r.sb(n) / 256.0 : 1.0;
    }
    if (has_add) {
        cx.ar = r.sb(n);
        cx.ag = r.sb(n);
        cx.ab = r.sb(n);
        cx.aa = with_alpha ? r.sb(n) : 0.0;
    }
    r.align();
    return cx;
}

}  // namespace pixora
