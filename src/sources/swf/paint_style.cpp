#include "sources/swf/paint_style.h"

#include "sources/swf/gradient_ramp.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace pixora {

namespace {

constexpr double gradient_half = 16384.0;  // half the 32768-twip gradient square

// The ramp as Qt stops. Entry i stands at the middle of its 1/256 of the
// gradient, as a sampled ramp does, with the end entries held out to 0 and 1.
QGradientStops make_stops(const gradient_def& g, const color_transform& cx) {
    const colour_ramp ramp = gradient_ramp(g);
    QGradientStops out;
    out.reserve(static_cast<qsizetype>(ramp.size()) + 2);
    out.append({0.0, to_qcolor(cx.apply(ramp.front()))});
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        out.append({(static_cast<double>(i) + 0.5) / 256.0, to_qcolor(cx.apply(ramp[i]))});
    }
    out.append({1.0, to_qcolor(cx.apply(ramp.back()))});
    return out;
}

QGradient::Spread spread_of(spread_mode m) {
    switch (m) {
        case spread_mode::reflect:
            return QGradient::ReflectSpread;
        case spread_mode::repeat:
            return QGradient::RepeatSpread;
        default:
            return QGradient::PadSpread;
    }
}

Qt::PenCapStyle cap_of(cap_style c) {
    switch (c) {
        case cap_style::none:
            return Qt::FlatCap;
        case cap_style::square:
            return Qt::SquareCap;
        default:
            return Qt::RoundCap;
    }
}

Qt::PenJoinStyle join_of(join_style j) {
    switch (j) {
        case join_style::bevel:
            return Qt::BevelJoin;
        case join_style::miter:
            return Qt::MiterJoin;
        default:
            return Qt::RoundJoin;
    }
}

}  // namespace

QColor to_qcolor(rgba c) {
    return QColor(c.r, c.g, c.b, c.a);
}

QBrush gradient_brush(const fill_style& f, const color_transform& cx) {
    if (f.gradient.stops.empty()) {
        return Qt::NoBrush;
    }
    const QGradientStops stops = make_stops(f.gradient, cx);
    QBrush brush;
    if (f.kind == fill_kind::linear_gradient) {
        QLinearGradient g(-gradient_half, 0, gradient_half, 0);
        g.setStops(stops);
        g.setSpread(spread_of(f.gradient.spread));
        brush = QBrush(g);
    } else {
        // Qt needs the focal point strictly inside the circle.
        const double focal = f.kind == fill_kind::focal_gradient
                                 ? std::clamp(f.gradient.focal, -0.998, 0.998) * gradient_half
                                 : 0.0;
        QRadialGradient g(QPointF(0, 0), gradient_half, QPointF(focal, 0));
        g.setStops(stops);
        g.setSpread(spread_of(f.gradient.spread));
        brush = QBrush(g);
    }
    brush.setTransform(f.matrix.to_qt());
    return brush;
}

QImage transformed_image(const QImage& img, const color_transform& cx) {
    QImage out = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            const rgba c = cx.apply({std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)),
                                     std::uint8_t(qBlue(p)), std::uint8_t(qAlpha(p))});
            line[x] = qRgba(c.r, c.g, c.b, c.a);
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Strokes narrower than a device pixel are drawn one pixel wide, as the
// Flash player draws hairlines.
QPen line_pen(const line_style& l, const QBrush& brush, double device_scale, double stage_scale) {
    QPen pen(brush, l.width);
    pen.setCapStyle(cap_of(l.start_cap));
    pen.setJoinStyle(join_of(l.join));
    pen.setMiterLimit(std::max(1.0, l.miter_limit));
    const bool fixed = l.no_hscale && l.no_vscale;
    const double device_width = l.width * (fixed ? stage_scale : device_scale);
    if (fixed || device_width < 1.0) {
        pen.setCosmetic(true);
        pen.setWidthF(std::max(1.0, device_width));
    }
    return pen;
}

}  // namespace pixora
