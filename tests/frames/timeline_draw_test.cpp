/*
 * Checks the pixels that draw_strip, draw_cursor, draw_ruler and draw_number put into bitmaps for
 * a timeline. Each test places the timeline on a page with slider_changed, draws, and probes
 * chosen pixels through expect_pixels. The fixture's bitmaps start filled with a non-zero colour,
 * so every kClear probe also shows that drawing cleared the old contents. The ruler tests compare
 * a full ruler against numbers drawn one at a time, to show that the last number is shifted left
 * rather than clipped.
 */
#include "frames/timeline_draw.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "frames/digit_font.h"

namespace pixora {
namespace {

// All channels are zero, alpha included, so any drawn colour differs from it.
constexpr argb kClear = 0;

struct Pixel {
    int x, y;
    argb want;
    const char* what;
};

// Checks every listed pixel even after a failure, and labels each failure with its purpose and
// coordinates.
void expect_pixels(const owned_bitmap& b, std::initializer_list<Pixel> pixels) {
    for (const Pixel& p : pixels) {
        EXPECT_EQ(b.get(p.x, p.y), p.want) << p.what << " at " << p.x << "," << p.y;
    }
}

class TimelineDraw : public ::testing::Test {
  protected:
    TimelineDraw() {
        std::uint8_t sel = 0;
        // Adds the second row, so the strip shows both the RGB row and the W row.
        tl.layer_add(sel);  // rows RGB and W
    }
    timeline tl;
    // 770 pixels give 77 cells of 10 pixels each. Frame 24 spans x 242 to 250, for example.
    owned_bitmap strip{770, 63, 0xDEADBEEF};  // drawing must clear the old contents
    owned_bitmap ruler{770, kRulerHeight, 0xDEADBEEF};
};

TEST_F(TimelineDraw, StripShowsGridFilledCellsAndCursor) {
    // The cursor goes on cell 4, which is x 42 to 50.
    tl.slider_changed(4);
    // With the first counter at 25, RGB cells 0 to 24 are filled and cell 25 is not. With the
    // second counter at 3, W cells 0 to 2 are filled.
    const frame_counters c{25, 3, 0, 25};
    draw_strip(strip.view(), tl, c);
    draw_cursor(strip.view(), tl);
    expect_pixels(strip, {
                             {1, 1, kLightSkyBlue, "grid corner"},
                             {11, 40, kLightSkyBlue, "grid line between cells 0 and 1"},
                             {100, 21, kLightSkyBlue, "line between the rows"},
                             {765, 41, kLightSkyBlue, "bottom line ends 5 pixels short"},
                             {766, 41, kClear, "right margin"},
                             {5, 50, kClear, "below the two rows"},
                             {242, 2, kDodgerBlue, "RGB frame 24 (top left)"},
                             {250, 19, kDodgerBlue, "RGB frame 24 (bottom right)"},
                             {255, 10, kClear, "RGB frame 25 is not written"},
                             {22, 22, kDodgerBlue, "W frame 2"},
                             {35, 30, kClear, "W frame 3 is not written"},
                             {42, 2, kCursorColour, "cursor over a filled cell"},
                             {50, 39, kCursorColour, "cursor bottom right"},
                             {46, 40, kClear, "cursor stops above the last line"},
                             {41, 10, kLightSkyBlue, "cursor leaves the grid line"},
                         });
}

TEST_F(TimelineDraw, LaterPagesFillFromTheirFirstFrame) {
    tl.slider_changed(80);  // page 1: frames 77 .. 153
    // Counter 100 fills frames up to 99. Frame 99 is cell 99 − 77 = 22 of page 1, at x 225, and
    // frame 100 falls in cell 23.
    draw_strip(strip.view(), tl, frame_counters{100, 0, 0, 100});
    expect_pixels(strip, {
                             {10 * 22 + 5, 10, kDodgerBlue, "frame 99"},
                             {10 * 23 + 5, 10, kClear, "frame 100"},
                         });
}

TEST_F(TimelineDraw, RulerTicksAndNumbers) {
    draw_ruler(ruler.view(), tl, ruler_part::full);
    // "1" over cell 0 and "11" over cell 10; the glyph of 1 has its stem in column 2.
    ASSERT_TRUE(digit_pixel(1, 2, 0));
    // Column 0 of the glyph is blank, so a lit pixel at x 3 and a clear one at x 1 pin down where
    // the number starts.
    ASSERT_FALSE(digit_pixel(1, 0, 0));
    expect_pixels(ruler, {
                             {6, 11, kLightSkyBlue, "long tick of cell 0"},
                             {6, 20, kLightSkyBlue, "tick bottom"},
                             {6, 21, kClear, "below the tick"},
                             {16, 15, kClear, "short tick starts at 16"},
                             {16, 16, kLightSkyBlue, "short tick of cell 1"},
                             {1 + 2, 1, kLightSkyBlue, "number 1"},
                             {1, 1, kClear, "beside number 1"},
                             {101 + 2, 1, kLightSkyBlue, "number 11, first digit"},
                             {101 + kDigitAdvance + 2, 1, kLightSkyBlue, "number 11, second"},
                             {400, 24, kClear, "cleared"},
                         });

    tl.slider_changed(80);  // page 1: the first number is 78, and 7 has a full top row
    // Only the number band is redrawn, so ticks from the full draw above must survive.
    draw_ruler(ruler.view(), tl, ruler_part::numbers);
    expect_pixels(ruler, {
                             {1, 1, kLightSkyBlue, "number 78"},
                             {6, 11, kLightSkyBlue, "ticks stay"},
                         });

    // The lower band here ends up without ticks, while the numbers drawn above are untouched.
    draw_ruler(ruler.view(), tl, ruler_part::lower_band);
    expect_pixels(ruler, {
                             {6, 11, kClear, "ticks gone"},
                             {1, 1, kLightSkyBlue, "numbers stay"},
                         });
}

// Lit pixels in the number band (y 0 .. 10).
int lit_numbers(const owned_bitmap& b) {
    // Counts every non-clear pixel in rows 0 to 10 across the full width.
    int lit = 0;
    for (int y = 0; y <= 10; ++y) {
        for (int x = 0; x < b.width(); ++x) {
            lit += b.get(x, y) != kClear ? 1 : 0;
        }
    }
    return lit;
}

// A ruler of 10k + 1 cells has a number over its last cell, which starts 9
// pixels from the right edge: a number of four or five digits there is drawn
// whole, moved left.
TEST(TimelineRuler, TheLastNumberIsNotCutOff) {
    // At 71 cells a page, frame 5000 lands on a page whose last cell shows 5041, and frame 80000
    // on one whose last cell shows 80017. That gives a four-digit and a five-digit number at the
    // right edge.
    for (const std::int64_t frame : {5000, 80000}) {
        SCOPED_TRACE(frame);
        timeline tl;
        owned_bitmap ruler(715, kRulerHeight, 0);
        tl.set_strip_width(ruler.width());
        ASSERT_EQ(tl.cells_per_page(), 71);
        tl.slider_changed(frame);
        draw_ruler(ruler.view(), tl, ruler_part::full);
        int whole = 0;
        // Numbers sit over cells 0, 10 and so on up to 70, which is the page's last cell.
        for (int c = 0; c < tl.cells_per_page(); c += 10) {
            owned_bitmap alone(60, kRulerHeight, 0);
            // Draws each number alone in a 60-pixel-wide bitmap to get its unclipped pixel count.
            // Equal totals show that nothing was cut off on the real ruler.
            draw_number(alone.view(), 0, 1, 30, 9, tl.first_frame_of_page() + c + 1, kLightSkyBlue);
            whole += lit_numbers(alone);
        }
        EXPECT_EQ(lit_numbers(ruler), whole);
        bool at_right_edge = false;
        // A lit pixel in the last two columns shows the last number was moved flush to the edge
        // rather than dropped.
        for (int y = 1; y < 8; ++y) {
            at_right_edge = at_right_edge || ruler.get(ruler.width() - 1, y) != kClear ||
                            ruler.get(ruler.width() - 2, y) != kClear;
        }
        EXPECT_TRUE(at_right_edge);
    }
}

TEST(DigitFont, NumbersAreClippedToTheirBox) {
    owned_bitmap b(40, 10);
    draw_number(b.view(), 0, 0, 12, 9, 8888888, kLightSkyBlue);  // two digits and a bit fit
    EXPECT_EQ(b.get(kDigitAdvance + 1, 0), kLightSkyBlue);       // second 8, top row
    EXPECT_EQ(b.get(2 * kDigitAdvance + 1, 0), kLightSkyBlue);   // third 8, cut at x 11
    // The first pixel past the box edge stays clear, and the fourth digit leaves no pixel at all.
    EXPECT_EQ(b.get(2 * kDigitAdvance + 2, 0), kClear);
    EXPECT_EQ(b.get(3 * kDigitAdvance + 1, 0), kClear);
}

}  // namespace
}  // namespace pixora
