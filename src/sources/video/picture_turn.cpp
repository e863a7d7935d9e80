#include "sources/video/picture_turn.h"

#include <cmath>

extern "C" {
#include <libavutil/display.h>
}

namespace pixora {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Bilinear sample of a BGRA picture; black and opaque outside it.
std::uint32_t sample(const bitmap_view& in, double x, double y) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    double acc[4] = {0, 0, 0, 0};
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            const double w = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
            const std::uint32_t p =
                in.contains(x0 + dx, y0 + dy) ? in.get(x0 + dx, y0 + dy) : 0xff000000u;
            for (int c = 0; c < 4; ++c) {
                acc[c] += w * ((p >> (8 * c)) & 0xffu);
            }
        }
    }
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        out |= static_cast<std::uint32_t>(std::lround(acc[c])) << (8 * c);
    }
    return out;
}

}  // namespace

// The angle and mirrorings as FFmpeg's players read them: the rotation the
// matrix holds, turned back, and for the quarter turns the sign of the
// matrix's entries for a mirrored picture.
picture_turn picture_turn::from_display_matrix(std::span<const std::int32_t> m) {
    picture_turn t;
    if (m.size() < 9) {
        return t;
    }
    double theta = -std::round(av_display_rotation_get(m.data()));
    if (!std::isfinite(theta)) {
        return t;
    }
    theta -= 360 * std::floor(theta / 360 + 0.9 / 360);
    t.degrees_ = theta;
    const auto set = [&t](int a, int b, int c, int d, int e, int f) {
        t.a_ = a, t.b_ = b, t.c_ = c, t.d_ = d, t.e_ = e, t.f_ = f;
    };
    if (std::abs(theta - 90) < 1) {
        t.swaps_sides_ = true;
        if (m[3] > 0) {
            set(0, 1, 0, 1, 0, 0);  // mirrored: transposed about the diagonal
        } else {
            set(0, 1, 0, -1, 0, 1);  // a quarter turn clockwise
        }
    } else if (std::abs(theta - 180) < 1) {
        set(m[0] < 0 ? -1 : 1, 0, m[0] < 0 ? 1 : 0, 0, m[4] < 0 ? -1 : 1, m[4] < 0 ? 1 : 0);
    } else if (std::abs(theta - 270) < 1) {
        t.swaps_sides_ = true;
        if (m[3] < 0) {
            set(0, -1, 1, -1, 0, 1);  // mirrored: transposed about the other diagonal
        } else {
            set(0, -1, 1, 1, 0, 0);  // a quarter turn anticlockwise
        }
    } else if (std::abs(theta) > 1) {
        t.free_turn_ = true;
    } else if (m[4] < 0) {
        set(1, 0, 0, 0, -1, 1);
    }
    return t;
}

void picture_turn::apply(const bitmap_view& in, const bitmap_view& out) const {
    const int w = in.width();
    const int h = in.height();
    if (free_turn_) {
        // Each output pixel looks back through the turn to the input.
        const double r = degrees_ * kPi / 180;
        const double cs = std::cos(r);
        const double sn = std::sin(r);
        const double cx = (w - 1) / 2.0;
        const double cy = (h - 1) / 2.0;
        for (int y = 0; y < out.height(); ++y) {
            for (int x = 0; x < out.width(); ++x) {
                const double dx = x - cx;
                const double dy = y - cy;
                out.row(y)[x] = sample(in, cx + cs * dx + sn * dy, cy - sn * dx + cs * dy);
            }
        }
        return;
    }
    for (int y = 0; y < out.height(); ++y) {
        std::uint32_t* dst = out.row(y);
        for (int x = 0; x < out.width(); ++x) {
            dst[x] = in.get(a_ * x + b_ * y + c_ * (w - 1), d_ * x + e_ * y + f_ * (h - 1));
        }
    }
}

}  // namespace pixora
