// Gradient fills: the 32768-twip gradient square mapped by the fill's
// matrix, linear, radial and focal shapes, spread and interpolation modes.
#include <gtest/gtest.h>

#include "sources/swf/gradient_ramp.h"
#include "swf/swf_test_util.h"

namespace pixora::swf_test {
namespace {

constexpr double square_to_stage = 2000.0 / 32768.0;  // the square over the whole stage

QImage render_gradient(const fill& f, int version = 3) {
    shape_builder s(version);
    const auto id = s.add_fill(f);
    s.rect(0, 0, 2000, 2000, id);
    return render_frame(one_shape_movie(s, version), 100, 100);
}

TEST(Gradient, LinearRunsFromTheLeftToTheRightOfItsSquare) {
    const QImage img = render_gradient(
        gradient(0x10, scale_translate(square_to_stage, square_to_stage, 1000, 1000),
                 {{0, red}, {255, blue}}));
    EXPECT_TRUE(pixel_near(img, 0, 50, red, 6));
    EXPECT_TRUE(pixel_near(img, 99, 50, blue, 6));
    EXPECT_TRUE(pixel_near(img, 50, 10, {127, 0, 128}, 6));
    EXPECT_TRUE(pixel_near(img, 50, 90, {127, 0, 128}, 6));  // constant along y
}

TEST(Gradient, RadialRunsFromTheCentreToTheInscribedCircleThenPads) {
    const QImage img = render_gradient(
        gradient(0x12, scale_translate(square_to_stage, square_to_stage, 1000, 1000),
                 {{0, red}, {255, blue}}));
    EXPECT_TRUE(pixel_near(img, 50, 50, red, 8));
    EXPECT_TRUE(pixel_near(img, 75, 50, {127, 0, 128}, 8));  // half the radius
    EXPECT_TRUE(pixel_near(img, 50, 25, {127, 0, 128}, 8));
    EXPECT_TRUE(pixel_near(img, 2, 2, blue, 3));  // beyond the circle
}

TEST(Gradient, SpreadModeDecidesWhatLiesBeyondTheSquare) {
    // The square covers pixels 25..75; pixel 90 is 30 % of its width past the end.
    struct {
        std::uint8_t spread;
        color at_90;
    } cases[] = {
        {0, blue},          // pad: the last colour
        {1, {77, 0, 178}},  // reflect: 70 % of the way back
        {2, {178, 0, 77}},  // repeat: 30 % into the next cycle
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("spread " + std::to_string(c.spread));
        const QImage img = render_gradient(
            gradient(0x10, scale_translate(square_to_stage / 2, square_to_stage / 2, 1000, 1000),
                     {{0, red}, {255, blue}}, c.spread),
            4);
        EXPECT_TRUE(pixel_near(img, 90, 50, c.at_90, 10));
        EXPECT_TRUE(pixel_near(img, 50, 50, {127, 0, 128}, 8));
    }
}

TEST(Gradient, LinearRgbInterpolationIsBrighterHalfwayThanPlainRgb) {
    struct {
        std::uint8_t interp;
        color middle;
    } cases[] = {{0, {128, 128, 0}}, {1, {188, 188, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("interpolation " + std::to_string(c.interp));
        const QImage img = render_gradient(
            gradient(0x10, scale_translate(square_to_stage, square_to_stage, 1000, 1000),
                     {{0, red}, {255, green}}, 0, c.interp),
            4);
        EXPECT_TRUE(pixel_near(img, 50, 50, c.middle, 8));
        // Half a percent in, linear light already gives green about 15.
        EXPECT_TRUE(pixel_near(img, 0, 50, red, 16));
    }
}

colour_ramp ramp_of(std::vector<std::pair<int, rgba>> records, bool linear_rgb = false) {
    gradient_def g;
    g.linear_rgb = linear_rgb;
    for (const auto& [ratio, c] : records) {
        g.stops.push_back({double(ratio), c});
    }
    return gradient_ramp(g);
}

// The ramp entries players draw: a table of records and the entries they
// must give.
TEST(GradientRamp, RecordsAreWalkedInFileOrderOneRecordPerEntry) {
    const rgba r{255, 0, 0, 255}, g{0, 255, 0, 255}, b{0, 0, 255, 255}, w{255, 255, 255, 255};
    const rgba cyan{0, 255, 255, 255}, magenta{255, 0, 255, 255};
    struct {
        const char* name;
        colour_ramp ramp;
        std::vector<std::pair<int, rgba>> entries;
    } cases[] = {
        {"plain", ramp_of({{0, r}, {255, b}}), {{0, r}, {128, {127, 0, 128, 255}}, {255, b}}},
        {"colours hold before the first and after the last ratio",
         ramp_of({{100, r}, {200, b}}),
         {{0, r}, {100, r}, {150, {128, 0, 128, 255}}, {200, b}, {255, b}}},
        {"a repeated ratio gives each record one entry",
         ramp_of({{10, r}, {10, g}, {10, b}, {200, w}}),
         {{10, r}, {11, g}, {12, {3, 3, 255, 255}}, {200, w}}},
        {"a ratio below its predecessor is passed at once",
         ramp_of({{31, r}, {80, g}, {50, cyan}, {100, magenta}}),
         {{80, g}, {81, cyan}, {82, {163, 92, 255, 255}}, {100, magenta}, {255, magenta}}},
        {"linear light", ramp_of({{0, r}, {255, g}}, true), {{128, {188, 188, 0, 255}}}},
        {"alpha", ramp_of({{0, {0, 0, 0, 0}}, {255, w}}), {{0, {0, 0, 0, 0}}, {255, w}}},
        {"no records", ramp_of({}), {{0, {0, 0, 0, 0}}, {255, {0, 0, 0, 0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [t, want] : c.entries) {
            const rgba got = c.ramp[std::size_t(t)];
            EXPECT_TRUE(std::abs(got.r - want.r) <= 1 && std::abs(got.g - want.g) <= 1 &&
                        std::abs(got.b - want.b) <= 1 && std::abs(got.a - want.a) <= 1)
                << "entry " << t << " is " << int(got.r) << "," << int(got.g) << "," << int(got.b)
                << "," << int(got.a);
        }
    }
}

// The stops handed to Qt redraw the whole ramp, and plain ramps need few.
TEST(GradientRamp, ItsStopsRedrawEveryEntry) {
    const rgba r{255, 0, 0, 255}, g{0, 255, 0, 255}, w{255, 255, 255, 0};
    struct {
        const char* name;
        gradient_def def;
        std::size_t most_stops;
    } cases[] = {
        {"two records",
         [&] {
             gradient_def d;
             d.stops = {{0, r}, {255, g}};
             return d;
         }(),
         4},
        {"repeated ratios and alpha",
         [&] {
             gradient_def d;
             d.stops = {{10, r}, {10, g}, {128, w}, {128, r}};
             return d;
         }(),
         10},
        {"linear light",
         [&] {
             gradient_def d;
             d.linear_rgb = true;
             d.stops = {{0, r}, {255, g}};
             return d;
         }(),
         256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const colour_ramp ramp = gradient_ramp(c.def);
        const std::vector<ramp_stop> stops = gradient_ramp_stops(c.def);
        EXPECT_LE(stops.size(), c.most_stops);
        ASSERT_GE(stops.size(), 2u);
        EXPECT_EQ(stops.front().position, 0.0);
        EXPECT_EQ(stops.back().position, 1.0);
        for (std::size_t i = 0; i < ramp.size(); ++i) {
            const double at = (double(i) + 0.5) / 256;
            std::size_t k = 1;
            while (stops[k].position < at) {
                ++k;
            }
            const ramp_stop& a = stops[k - 1];
            const ramp_stop& b = stops[k];
            const double f =
                b.position > a.position ? (at - a.position) / (b.position - a.position) : 0;
            const auto mix = [f](int x, int y) { return x + (y - x) * f; };
            EXPECT_NEAR(mix(a.color.r, b.color.r), ramp[i].r, 1.0) << "entry " << i;
            EXPECT_NEAR(mix(a.color.g, b.color.g), ramp[i].g, 1.0) << "entry " << i;
            EXPECT_NEAR(mix(a.color.a, b.color.a), ramp[i].a, 1.0) << "entry " << i;
        }
    }
}

TEST(Gradient, RepeatedAndOutOfOrderRatiosAreDrawnFromThePlayersRamp) {
    // Red to green up to ratio 128, then blue (out of order at 64) for one
    // entry and on to white as if blue stood at 64: sorting would put blue
    // first and draw no red-green blend.
    const QImage img = render_gradient(
        gradient(0x10, scale_translate(square_to_stage, square_to_stage, 1000, 1000),
                 {{0, red}, {128, green}, {64, blue}, {255, white}}));
    EXPECT_TRUE(pixel_near(img, 25, 50, {128, 127, 0}, 8));
    EXPECT_TRUE(pixel_near(img, 51, 50, {88, 88, 255}, 10));
    EXPECT_TRUE(pixel_near(img, 88, 50, {214, 214, 255}, 12));
}

TEST(Gradient, FocalPointMovesTheStartColourOffCentre) {
    const mat m = scale_translate(square_to_stage, square_to_stage, 1000, 1000);
    const QImage plain = render_gradient(gradient(0x12, m, {{0, red}, {255, blue}}), 4);
    const QImage focal = render_gradient(gradient(0x13, m, {{0, red}, {255, blue}}, 0, 0, 0.75), 4);
    // The focal point sits at 0.75 of the radius right of centre: pixel 87.5.
    EXPECT_TRUE(pixel_near(focal, 87, 50, red, 30));
    EXPECT_GT(qBlue(plain.pixel(87, 50)), 180);  // 75 % of the radius
    EXPECT_GT(qBlue(focal.pixel(50, 50)), qBlue(plain.pixel(50, 50)) + 40);
}

// Halfway from a see-through red to an opaque blue, players show half of a
// purple over the background: colour and alpha blend each on their own.
TEST(Gradient, ColourAndAlphaBlendApart) {
    const QImage img = render_gradient(
        gradient(0x10, scale_translate(square_to_stage, square_to_stage, 1000, 1000),
                 {{0, {255, 0, 0, 0}}, {255, blue}}));
    EXPECT_TRUE(pixel_near(img, 50, 50, {64, 0, 64}, 6));
}

TEST(Gradient, AlphaStopsLetTheBackgroundThrough) {
    const QImage img = render_gradient(
        gradient(0x10, scale_translate(square_to_stage, square_to_stage, 1000, 1000),
                 {{0, {255, 255, 255, 0}}, {255, white}}));
    EXPECT_TRUE(pixel_near(img, 0, 50, black, 6));
    EXPECT_TRUE(pixel_near(img, 99, 50, white, 6));
}

}  // namespace
}  // namespace pixora::swf_test
