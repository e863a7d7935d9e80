/*
 * Builds the 256-entry colour ramp of a gradient by walking its records once, entry by entry, and
 * blending each entry between the current record and the next. gradient_ramp_stops then reduces
 * that ramp to the stops needed to redraw it, with a cut wherever the rounded entries stop lying
 * on a straight line.
 */
#include "sources/swf/gradient_ramp.h"

#include <algorithm>
#include <cmath>

namespace pixora {

namespace {

double to_linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double to_srgb(double c) {
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

std::uint8_t channel(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

rgba mix(rgba a, rgba b, double f, bool linear_light) {
    const auto ch = [&](std::uint8_t x, std::uint8_t y) {
        if (!linear_light) {
            return channel(x + (y - x) * f);
        }
        const double lx = to_linear(x / 255.0);
        const double ly = to_linear(y / 255.0);
        return channel(to_srgb(lx + (ly - lx) * f) * 255);
    };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), channel(a.a + (b.a - a.a) * f)};
}

}  // namespace

colour_ramp gradient_ramp(const gradient_def& g) {
    colour_ramp ramp{};
    ramp.fill(rgba{0, 0, 0, 0});
    const auto& recs = g.stops;
    if (recs.empty()) {
        return ramp;
    }
    std::size_t last = 0;
    for (std::size_t t = 0; t < ramp.size(); ++t) {
        const double at = static_cast<double>(t);
        // Moves on by at most one record per entry, and only once the index passes the next ratio.
        // With ratios 0, 0, 255, entry 0 stays on record 0 and entry 1 moves to record 1.
        if (last + 1 < recs.size() && at > recs[last + 1].ratio) {
            ++last;
        }
        const gradient_stop& a = recs[last];
        const gradient_stop& b = recs[std::min(last + 1, recs.size() - 1)];
        double f = 0;
        if (at > a.ratio && a.ratio != b.ratio) {
            // f stays 0 before a's ratio and for a lone or repeated ratio, and is 1 past b's. With
            // ratios 0 and 255, entry 51 gets f = 51/255 = 0.2.
            f = at > b.ratio ? 1.0 : (at - a.ratio) / (b.ratio - a.ratio);
        }
        ramp[t] = mix(a.color, b.color, f, g.linear_rgb);
    }
    return ramp;
}

namespace {

// Whether entries first+1 .. last-1 lie within one colour step of the
// straight line from entry first to entry last (the entries are rounded).
bool straight(const colour_ramp& r, std::size_t first, std::size_t last) {
    const auto channels = [](rgba c) {
        return std::array<double, 4>{double(c.r), double(c.g), double(c.b), double(c.a)};
    };
    const auto a = channels(r[first]);
    const auto b = channels(r[last]);
    for (std::size_t i = first + 1; i < last; ++i) {
        const double f = double(i - first) / double(last - first);
        const auto c = channels(r[i]);
        for (std::size_t k = 0; k < 4; ++k) {
            if (std::abs(a[k] + (b[k] - a[k]) * f - c[k]) > 1.0) {
                return false;
            }
        }
    }
    return true;
}

double centre_of(std::size_t entry) {
    return (static_cast<double>(entry) + 0.5) / 256.0;
}

}  // namespace

std::vector<ramp_stop> gradient_ramp_stops(const gradient_def& g) {
    const colour_ramp r = gradient_ramp(g);
    std::vector<ramp_stop> out{{0.0, r.front()}, {centre_of(0), r.front()}};
    std::size_t start = 0;
    while (start + 1 < r.size()) {
        std::size_t end = start + 1;
        // Greedy: the run from start grows while every entry inside it stays within one step of
        // the line to end+1. A red-to-blue sRGB gradient from ratio 0 to 255 forms one run, so it
        // gives four stops in all.
        while (end + 1 < r.size() && straight(r, start, end + 1)) {
            ++end;
        }
        out.push_back({centre_of(end), r[end]});
        start = end;
    }
    out.push_back({1.0, r.back()});
    return out;
}

}  // namespace pixora
