#include "sources/swf/paint_style.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace pixora {

namespace {

constexpr double gradient_half = 16384.0;  // half the 32768-twip gradient square
constexpr int linear_rgb_steps = 8;

double to_linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double to_srgb(double c) {
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

QColor mix_linear(rgba a, rgba b, double t) {
    auto ch = [t](std::uint8_t x, std::uint8_t y) {
        const double lx = to_linear(x / 255.0);
        const double ly = to_linear(y / 255.0);
        return std::clamp(static_cast<int>(std::lround(to_srgb(lx + (ly - lx) * t) * 255)), 0, 255);
    };
    const int alpha = static_cast<int>(std::lround(a.a + (b.a - a.a) * t));
    return QColor(ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), alpha);
}

QGradientStops make_stops(const gradient_def& g, const color_transform& cx) {
    std::vector<gradient_stop> stops = g.stops;
    std::stable_sort(
        stops.begin(), stops.end(),
        [](const gradient_stop& a, const gradient_stop& b) { return a.ratio < b.ratio; });
    for (auto& s : stops) {
        s.color = cx.apply(s.color);
    }
    QGradientStops out;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        out.append({stops[i].ratio / 255.0, to_qcolor(stops[i].color)});
        if (!g.linear_rgb || i + 1 == stops.size()) {
            continue;
        }
        const double span = stops[i + 1].ratio - stops[i].ratio;
        for (int k = 1; k < linear_rgb_steps && span > 0; ++k) {
            const double t = double(k) / linear_rgb_steps;
            out.append({(stops[i].ratio + span * t) / 255.0,
                        mix_linear(stops[i].color, stops[i + 1].color, t)});
        }
    }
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
    const QGradientStops stops = make_stops(f.gradient, cx);
    if (stops.isEmpty()) {
        return Qt::NoBrush;
    }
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
