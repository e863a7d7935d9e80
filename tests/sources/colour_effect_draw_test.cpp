/*
 * Checks the colour effect's preview pictures by drawing each into an owned_bitmap and reading
 * back single pixels: the ramp picture laid out from build_ramps, a two-colour gradient, and the
 * sequence strip with its ruler. Each case pairs a coordinate with the colour the layout puts
 * there, so a change in cell size, gaps or paging shows up as a wrong pixel.
 */
#include "sources/colour_effect_draw.h"

#include <gtest/gtest.h>

#include "source_fixture.h"

namespace pixora {
namespace {

using c4 = color_list_class;

TEST(ColourEffectDraw, RampPictureHasOneRowPerSlotWithGaps) {
    owned_bitmap bmp(kRampPictureWidth, kRampPictureHeight);
    const colour_ramps ramps = build_ramps(32, false);
    draw_ramp_picture(bmp.view(), ramps, 32);
    struct Case {
        int x;
        int y;
        argb want;
    };
    // At 32 levels each entry is 15 pixels wide with a one-pixel gap (x 15 is background), and
    // each slot row is 26 pixels tall with a gap at y 26. So entry 1 of slot 0 starts at x 16 with
    // red 8, and the last entry of slot 6 sits at x 496, y 162. x 511 and y 188 are the gaps after
    // the last entry and after the last slot.
    const Case cases[] = {
        {0, 0, make_argb(0, 0, 0)},
        {14, 25, make_argb(0, 0, 0)},
        {15, 0, kRampBackground},
        {16, 0, make_argb(8, 0, 0)},
        {0, 26, kRampBackground},
        {16, 27, make_argb(0, 8, 0)},
        {31 * 16, 6 * 27, make_argb(248, 248, 248)},
        {511, 0, kRampBackground},
        {520, 10, kRampBackground},
        {0, 188, kRampBackground},
    };
    for (const Case& t : cases) {
        EXPECT_EQ(bmp.get(t.x, t.y), t.want) << t.x << "," << t.y;
    }
}

// Each column takes the colour its share of the way from a to b, truncated;
// the first column is a, the last b, every row alike.
TEST(ColourEffectDraw, GradientPictureRunsFromStartToEnd) {
    owned_bitmap bmp(11, 3);
    // With 11 columns, column x takes x/10 of the way: column 1 gives red 10, green 200 − 20 = 180
    // and blue 10 + 0.3, truncated to 10; column 4 lifts blue to 10 + 1.2, truncated to 11.
    draw_gradient_picture(bmp.view(), c4{0, 200, 10, 0}, c4{100, 0, 13, 0});
    const struct {
        int x;
        argb want;
    } cases[] = {
        {0, make_argb(0, 200, 10)},  {1, make_argb(10, 180, 10)}, {3, make_argb(30, 140, 10)},
        {4, make_argb(40, 120, 11)}, {10, make_argb(100, 0, 13)},
    };
    for (const auto& t : cases) {
        for (int y = 0; y < 3; ++y) {
            EXPECT_EQ(bmp.get(t.x, y), t.want) << t.x << "," << y;
        }
    }
    owned_bitmap one(1, 1);  // a single column shows a
    draw_gradient_picture(one.view(), c4{7, 8, 9, 0}, c4{200, 200, 200, 0});
    EXPECT_EQ(one.get(0, 0), make_argb(7, 8, 9));
}

TEST(ColourEffectDraw, StripShowsThePageOfTheCursor) {
    colour_sequence seq;
    for (int i = 0; i < 10; ++i) {
        seq.append_tint({std::uint8_t(10 + i), 0, 0, 0}, 0);
    }
    ASSERT_TRUE(seq.select(7));
    owned_bitmap strip(30, kStripCellHeight);  // six cells per page
    ASSERT_EQ(strip_cells_per_page(strip.view()), 6);
    draw_sequence_strip(strip.view(), seq);
    // Cells are 5 pixels wide here with the border in the first column of each, so x 1, 6, 16 and
    // 21 fall inside cells 0, 1, 3 and 4 of the page.
    EXPECT_EQ(strip.get(0, 10), make_argb(0, 0, 0)) << "cell border";
    EXPECT_EQ(strip.get(1, 10), make_argb(16, 0, 0)) << "page 1 starts at entry 6";
    EXPECT_EQ(strip.get(4, 10), make_argb(16, 0, 0));
    EXPECT_EQ(strip.get(16, 10), make_argb(19, 0, 0)) << "entry 9";
    EXPECT_EQ(strip.get(21, 10), kStripBackground) << "no entry 10";
    // The cursor tint is blended over the entry rather than painted over it, so red must rise
    // above the entry's own 17 yet stay under the bound, and the pixel stays opaque.
    const argb cursor = strip.get(6, 10);  // entry 7 under translucent red
    EXPECT_GT(argb_red(cursor), 17);
    EXPECT_LT(argb_red(cursor), 0x99);
    EXPECT_EQ(argb_alpha(cursor), 255);

    owned_bitmap ruler(30, 15);
    // The first cell's tick is long enough to reach y 8; other cells get a short tick that shows
    // only near the bottom, at y 14.
    draw_sequence_ruler(ruler.view(), seq, 6);
    EXPECT_EQ(ruler.get(2, 8), make_argb(0, 0, 0)) << "long tick at the first cell";
    EXPECT_EQ(ruler.get(7, 8), kStripBackground) << "short tick elsewhere";
    EXPECT_EQ(ruler.get(7, 14), make_argb(0, 0, 0));
}

}  // namespace
}  // namespace pixora
