// The basic SWF value records: colours, rectangles, 2x3 matrices and colour
// transforms, with their readers. Coordinates stay in twips (1/20 pixel).
#pragma once

#include <cstdint>

#include <QTransform>

#include "sources/swf/swf_reader.h"

namespace pixora {

struct rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
    friend bool operator==(const rgba&, const rgba&) = default;
};

struct swf_rect {
    std::int32_t xmin = 0;
    std::int32_t xmax = 0;
    std::int32_t ymin = 0;
    std::int32_t ymax = 0;
    double width() const { return double(xmax) - double(xmin); }
    double height() const { return double(ymax) - double(ymin); }
};

struct swf_point {
    double x = 0;
    double y = 0;
    friend bool operator==(const swf_point&, const swf_point&) = default;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty (ScaleX, RotateSkew0,
// RotateSkew1, ScaleY, TranslateX, TranslateY).
struct swf_matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    QTransform to_qt() const { return QTransform(a, b, c, d, tx, ty); }
    // The transform that applies `inner` first and then this one.
    swf_matrix operator*(const swf_matrix& inner) const;
    bool finite() const;
};

// Multiply terms as factors (term / 256), add terms in colour units.
struct color_transform {
    double mr = 1, mg = 1, mb = 1, ma = 1;
    double ar = 0, ag = 0, ab = 0, aa = 0;

    rgba apply(rgba c) const;
    // The transform that applies `inner` first and then this one.
    color_transform operator*(const color_transform& inner) const;
    bool is_identity() const;
};

rgba read_rgb(swf_reader& r);
rgba read_rgba(swf_reader& r);
rgba read_argb(swf_reader& r);
swf_rect read_rect(swf_reader& r);
swf_matrix read_matrix(swf_reader& r);
color_transform read_cxform(swf_reader& r, bool with_alpha);

std::uint8_t clamp_channel(double v);

}  // namespace pixora
