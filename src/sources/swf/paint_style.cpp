#include "sources/swf/paint_style.h"

#include "sources/swf/gradient_ramp.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace pixora {

namespace {

constexpr double gradient_half = 16384.0;  // half the 32768-twip gradient square

bool same_records(const std::vector<gradient_stop>& a, const std::vector<gradient_stop>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const gradient_stop& x, const gradient_stop& y) {
                          return x.ratio == y.ratio && x.color == y.color;
                      });
}

// The stops of a gradient's ramp, kept per thread for the gradients drawn
// lately: a movie draws the same few gradients frame after frame. They are
// found by the gradient's address and its records checked, since a morph's
// gradients live only for the frame and the next may take their place.
const std::vector<ramp_stop>& ramp_stops_of(const gradient_def& g) {
    struct kept_stops {
        bool linear_rgb;
        std::vector<gradient_stop> records;
        std::vector<ramp_stop> stops;
    };
    constexpr std::size_t kMaxKept = 4096;
    thread_local std::unordered_map<const gradient_def*, kept_stops> kept;
    const auto it = kept.find(&g);
    if (it != kept.end() && it->second.linear_rgb == g.linear_rgb &&
        same_records(it->second.records, g.stops)) {
        return it->second.stops;
    }
    if (kept.size() >= kMaxKept) {
        kept.clear();
    }
    kept_stops& k = kept[&g];
    k = {g.linear_rgb, g.stops, gradient_ramp_stops(g)};
    return k.stops;
}

// Qt blends between them channel by channel, alpha apart from the colour,
// as players do (QGradient::ComponentInterpolation).
QGradientStops make_stops(const gradient_def& g, const color_transform& cx) {
    QGradientStops out;
    for (const ramp_stop& s : ramp_stops_of(g)) {
        out.append({s.position, to_qcolor(cx.apply(s.color))});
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
    if (f.gradient.stops.empty()) {
        return Qt::NoBrush;
    }
    const QGradientStops stops = make_stops(f.gradient, cx);
    QBrush brush;
    if (f.kind == fill_kind::linear_gradient) {
        QLinearGradient g(-gradient_half, 0, gradient_half, 0);
        g.setStops(stops);
        g.setSpread(spread_of(f.gradient.spread));
        g.setInterpolationMode(QGradient::ComponentInterpolation);
        brush = QBrush(g);
    } else {
        // Qt needs the focal point strictly inside the circle.
        const double focal = f.kind == fill_kind::focal_gradient
                                 ? std::clamp(f.gradient.focal, -0.998, 0.998) * gradient_half
                                 : 0.0;
        QRadialGradient g(QPointF(0, 0), gradient_half, QPointF(focal, 0));
        g.setStops(stops);
        g.setSpread(spread_of(f.gradient.spread));
        g.setInterpolationMode(QGradient::ComponentInterpolation);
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
