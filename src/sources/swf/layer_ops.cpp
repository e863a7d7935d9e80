/*
 * Composites and filters premultiplied ARGB layers pixel by pixel. Blending looks up a pair of
 * per-channel formulas by blend mode, one for colour and one for alpha, and writes the result back
 * into the layer. Masking scales every byte by the mask's alpha. Filters run in list order on the
 * same layer, so each sees the previous one's output. Blurs are repeated horizontal-then-vertical
 * box passes; glows and drop shadows blur a shifted copy of the layer's alpha, then tint it and
 * combine it with the layer.
 */
#include "sources/swf/layer_ops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "sources/swf/swf_limits.h"

namespace pixora {

namespace {

// One premultiplied channel: source s with alpha sa over destination d with
// alpha da, all in 0..1.
using channel_fn = float (*)(float s, float sa, float d, float da);

// The parts of source and destination that the other does not cover; the W3C separable modes add
// this to their blended term.
float outside(float s, float sa, float d, float da) {
    return s * (1 - da) + d * (1 - sa);
}
float hard(float s, float sa, float d, float da) {
    // Premultiplied hard light on one channel: multiply where the source is at most half its
    // alpha, screen above that. Swapping the arguments gives overlay.
    return 2 * s <= sa ? 2 * s * d : sa * da - 2 * (da - d) * (sa - s);
}

struct blend_rule {
    channel_fn color;
    channel_fn alpha;
};

float union_alpha(float, float sa, float, float da) {
    return sa + da - sa * da;
}
float keep_alpha(float, float, float, float da) {
    return da;
}

// The separable modes follow the W3C compositing formulas; add, subtract,
// invert, alpha and erase follow the Flash player's descriptions.
const std::array<blend_rule, 15>& blend_rules() {
    // Indexed by the numeric blend_mode value. Entries 1 and 2 are both source-over. Entries 11
    // and 12 scale the destination by the source's alpha or its complement and leave the source
    // colour out.
    static const std::array<blend_rule, 15> rules{{
        {nullptr, nullptr},  // 0: unused
        {[](float s, float sa, float d, float) { return s + d * (1 - sa); }, union_alpha},
        {[](float s, float sa, float d, float) { return s + d * (1 - sa); }, union_alpha},
        {[](float s, float sa, float d, float da) { return s * d + outside(s, sa, d, da); },
         union_alpha},
        {[](float s, float, float d, float) { return s + d - s * d; }, union_alpha},
        {[](float s, float sa, float d, float da) {
             return std::max(s * da, d * sa) + outside(s, sa, d, da);
         },
         union_alpha},
        {[](float s, float sa, float d, float da) {
             return std::min(s * da, d * sa) + outside(s, sa, d, da);
         },
         union_alpha},
        {[](float s, float sa, float d, float da) { return s + d - 2 * std::min(s * da, d * sa); },
         union_alpha},
        {[](float s, float, float d, float) { return std::min(1.0f, s + d); }, union_alpha},
        {[](float s, float, float d, float) { return std::max(0.0f, d - s); }, keep_alpha},
        {[](float, float sa, float d, float da) { return (da - d) * sa + d * (1 - sa); },
         keep_alpha},
        {[](float, float sa, float d, float) { return d * sa; },
         [](float, float sa, float, float da) { return da * sa; }},
        {[](float, float sa, float d, float) { return d * (1 - sa); },
         [](float, float sa, float, float da) { return da * (1 - sa); }},
        {[](float s, float sa, float d, float da) {
             return hard(d, da, s, sa) + outside(s, sa, d, da);
         },
         union_alpha},
        {[](float s, float sa, float d, float da) {
             return hard(s, sa, d, da) + outside(s, sa, d, da);
         },
         union_alpha},
    }};
    return rules;
}

std::uint8_t to_byte(float v) {
    // Rounds a 0..1 value to the nearest byte; results outside 0..1 saturate at 0 or 255.
    return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
}

// Box blur of width `w` along rows (dx = 1) or columns, on the channels
// selected by `mask` (bytes of a 32-bit pixel).
void box_pass(QImage& img, int w, bool horizontal, std::uint32_t channels) {
    if (w <= 1) {
        return;
    }
    const int n = horizontal ? img.width() : img.height();
    const int lines = horizontal ? img.height() : img.width();
    // The window spans `before` pixels to the left and `after` to the right. box_width keeps w
    // odd, so w = 5 gives 2 and 2.
    const int before = w / 2;
    const int after = w - 1 - before;
    // Each line is copied first because the window reads neighbours that the pass has already
    // overwritten in place.
    std::vector<std::uint32_t> src(static_cast<std::size_t>(n));
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> std::uint32_t& {
            return horizontal ? reinterpret_cast<std::uint32_t*>(img.scanLine(line))[i]
                              : reinterpret_cast<std::uint32_t*>(img.scanLine(i))[line];
        };
        for (int i = 0; i < n; ++i) {
            src[static_cast<std::size_t>(i)] = at(i);
        }
        for (int shift = 0; shift < 32; shift += 8) {
            if (((channels >> shift) & 0xff) == 0) {
                continue;
            }
            auto value = [&](int i) -> int {
                // Pixels past either end count as zero, so edges fade toward transparent instead
                // of repeating.
                return i < 0 || i >= n ? 0
                                       : int((src[static_cast<std::size_t>(i)] >> shift) & 0xff);
            };
            int sum = 0;
            for (int i = -before; i <= after; ++i) {
                sum += value(i);
            }
            for (int i = 0; i < n; ++i) {
                // Adding w/2 rounds the mean to nearest: a sum of 7 over w = 5 gives (7 + 2) / 5 =
                // 1.
                const std::uint32_t v = static_cast<std::uint32_t>((sum + w / 2) / w);
                at(i) = (at(i) & ~(0xffu << shift)) | (v << shift);
                // Slides the window one pixel: the value at i + after + 1 comes in and the one at
                // i - before leaves.
                sum += value(i + after + 1) - value(i - before);
            }
        }
    }
}

// Box widths are made odd so that the window stays centred on its pixel.
int box_width(double amount) {
    // An amount of 4 rounds to 4 and becomes 5. Amounts below 1 give 1, which box_pass skips.
    return std::clamp(static_cast<int>(std::lround(amount)), 1, int(swf_limits::max_blur_pixels)) |
           1;
}

void blur(QImage& img, double bx, double by, int passes, std::uint32_t channels) {
    const int wx = box_width(bx);
    const int wy = box_width(by);
    // At most 15 passes; zero or negative passes leave the image unchanged.
    for (int p = 0; p < std::min(passes, 15); ++p) {
        box_pass(img, wx, true, channels);
        box_pass(img, wy, false, channels);
    }
}

// Alpha plane of `src` moved by (dx, dy) whole pixels, as an image whose
// alpha channel alone matters.
QImage shifted_alpha(const QImage& src, int dx, int dy) {
    QImage out(src.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(0);
    for (int y = 0; y < src.height(); ++y) {
        const int sy = y - dy;
        if (sy < 0 || sy >= src.height()) {
            continue;
        }
        const auto* in = reinterpret_cast<const std::uint32_t*>(src.constScanLine(sy));
        auto* o = reinterpret_cast<std::uint32_t*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const int sx = x - dx;
            if (sx >= 0 && sx < src.width()) {
                o[x] = in[sx] & 0xff000000u;
            }
        }
    }
    return out;
}

// Glow and drop shadow: a blurred, tinted copy of the object's alpha drawn
// behind it (outer) or inside its edges (inner).
void shadow(QImage& layer, const filter_def& f, double sx, double sy) {
    // Only drop shadows move. The offset is the stage distance along the angle (in radians, as
    // std::cos takes), scaled to layer pixels: distance 4 at angle 0 with sx = 2 gives dx = 8, dy
    // = 0.
    const int dx = f.type == filter_def::kind::drop_shadow
                       ? static_cast<int>(std::lround(std::cos(f.angle) * f.distance * sx))
                       : 0;
    const int dy = f.type == filter_def::kind::drop_shadow
                       ? static_cast<int>(std::lround(std::sin(f.angle) * f.distance * sy))
                       : 0;
    QImage a = shifted_alpha(layer, dx, dy);
    // Only the alpha byte is blurred, and at least one pass always runs.
    blur(a, f.blur_x * sx, f.blur_y * sy, std::max(f.passes, 1), 0xff000000u);
    const float ca = f.color.a / 255.0f;
    const float strength = static_cast<float>(std::max(0.0, f.strength));
    for (int y = 0; y < layer.height(); ++y) {
        auto* px = reinterpret_cast<std::uint32_t*>(layer.scanLine(y));
        const auto* ap = reinterpret_cast<const std::uint32_t*>(a.constScanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            const float src_a = float(px[x] >> 24) / 255.0f;
            float sh = float(ap[x] >> 24) / 255.0f;
            // An inner effect uses the complement of the blurred alpha, limited to the object's
            // own coverage, so it shows along the inner edges.
            sh = f.inner ? (1 - sh) * src_a : sh;
            // Strength scales the coverage before the clamp to 1, then the tint's own alpha scales
            // it: strength 2 turns 0.3 into 0.6.
            sh = std::min(1.0f, sh * strength) * ca;
            // The shadow's premultiplied channel is its tint times its alpha.
            auto mix = [&](int shift, std::uint8_t tint) {
                const float s = float((px[x] >> shift) & 0xff) / 255.0f;
                const float t = tint / 255.0f * sh;
                // Inner: the shadow lies over the object, or stands alone with knockout. Outer:
                // the shadow lies behind the object, or shows only where the object is absent with
                // knockout.
                const float r = f.inner ? (f.knockout ? t : t + s * (1 - sh))
                                        : (f.knockout ? t * (1 - src_a) : s + t * (1 - src_a));
                return std::uint32_t{to_byte(r)} << shift;
            };
            // The alpha byte goes through the same formula with a tint of 255, so colour and alpha
            // stay premultiplied together.
            px[x] = mix(24, 255) | mix(16, f.color.r) | mix(8, f.color.g) | mix(0, f.color.b);
        }
    }
}

}  // namespace

void blend_into_layer(QImage& layer, const QImage& below, blend_mode mode) {
    const auto& rule = blend_rules()[static_cast<std::size_t>(mode)];
    for (int y = 0; y < layer.height(); ++y) {
        auto* s = reinterpret_cast<std::uint32_t*>(layer.scanLine(y));
        const auto* d = reinterpret_cast<const std::uint32_t*>(below.constScanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            const float sa = float(s[x] >> 24) / 255.0f;
            const float da = float(d[x] >> 24) / 255.0f;
            // The alpha rule is handed the alphas in the channel slots too, so it sees only
            // coverages.
            std::uint32_t out = std::uint32_t{to_byte(rule.alpha(sa, sa, da, da))} << 24;
            for (int shift = 0; shift < 24; shift += 8) {
                const float sc = float((s[x] >> shift) & 0xff) / 255.0f;
                const float dc = float((d[x] >> shift) & 0xff) / 255.0f;
                out |= std::uint32_t{to_byte(rule.color(sc, sa, dc, da))} << shift;
            }
            s[x] = out;
        }
    }
}

void apply_mask(QImage& content, const QImage& mask) {
    for (int y = 0; y < content.height(); ++y) {
        auto* c = reinterpret_cast<std::uint32_t*>(content.scanLine(y));
        const auto* m = reinterpret_cast<const std::uint32_t*>(mask.constScanLine(y));
        for (int x = 0; x < content.width(); ++x) {
            const std::uint32_t a = m[x] >> 24;
            // Full coverage leaves the pixel as it is; zero coverage gives transparent black.
            if (a == 255) {
                continue;
            }
            std::uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const std::uint32_t v = (c[x] >> shift) & 0xff;
                // Rounded scaling of each premultiplied byte: v = 200 with a = 128 gives (25600 +
                // 127) / 255 = 100.
                out |= ((v * a + 127) / 255) << shift;
            }
            c[x] = out;
        }
    }
}

void apply_filters(QImage& layer, const std::vector<filter_def>& filters, double scale_x,
                   double scale_y) {
    for (const auto& f : filters) {
        if (f.type == filter_def::kind::blur) {
            // A blur filter blurs all four bytes with its own pass count, which may be zero. Every
            // other kind goes through shadow.
            blur(layer, f.blur_x * scale_x, f.blur_y * scale_y, f.passes, 0xffffffffu);
        } else {
            shadow(layer, f, scale_x, scale_y);
        }
    }
}

}  // namespace pixora
