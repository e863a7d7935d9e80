// Shape filling and stroking, checked on rendered pixels. The stage is
// 100 x 100 pixels (2000 twips) unless a test says otherwise.
#include <gtest/gtest.h>

#include "swf/swf_test_util.h"

namespace pixora::swf_test {
namespace {

TEST(ShapeRender, SolidRectangleFillsItsAreaOnlyInEveryShapeVersion) {
    for (int version = 1; version <= 4; ++version) {
        SCOPED_TRACE("DefineShape" + std::to_string(version));
        shape_builder s(version);
        const auto f = s.add_fill(solid(red));
        s.rect(400, 400, 800, 800, f);  // pixels 20..60
        const QImage img = render_frame(one_shape_movie(s, version), 100, 100);
        EXPECT_TRUE(pixel_near(img, 40, 40, red));
        EXPECT_TRUE(pixel_near(img, 21, 59, red));
        EXPECT_TRUE(pixel_near(img, 10, 10, black));
        EXPECT_TRUE(pixel_near(img, 70, 40, black));
    }
}

// Two squares sharing a curved edge from (1000, 600) to (1000, 1400) that
// bulges right to x = 1100 twips: red left, blue right. The blue square's
// edges run in alternating directions, as editors write them, with blue on
// fill style 1 or fill style 0 accordingly: its outline joins up only if
// every fill-0 edge is reversed before the pieces are chained (left as
// they are, the pieces close on themselves and fill next to nothing).
shape_builder two_squares(bool red_on_fill1) {
    shape_builder s;
    const auto r = s.add_fill(solid(red));
    const auto b = s.add_fill(solid(blue));
    if (red_on_fill1) {
        s.style(std::pair{200, 600}, 0u, r);
        s.line_to(800, 0);
        s.style({}, b);
        s.curve_to(200, 400, -200, 400);  // shared edge, downwards
        s.style({}, 0u);
        s.line_to(-800, 0).line_to(0, -800);
    } else {
        s.style(std::pair{200, 600}, r, 0u);
        s.line_to(0, 800).line_to(800, 0);
        s.style({}, {}, b);
        s.curve_to(200, -400, -200, -400);  // shared edge, upwards
        s.style({}, {}, 0u);
        s.line_to(-800, 0);
    }
    s.style(std::pair{1000, 600}, 0u, b).line_to(800, 0);    // top, left to right
    s.style(std::pair{1800, 1400}, b, 0u).line_to(0, -800);  // right side, upwards
    s.style(std::pair{1800, 1400}, 0u, b).line_to(-800, 0);  // bottom, right to left
    return s;
}

TEST(ShapeRender, EdgesWithFillsOnBothSidesCloseBothRegionsWithoutSeam) {
    for (const bool red_on_fill1 : {true, false}) {
        SCOPED_TRACE(red_on_fill1 ? "red on fill style 1" : "red on fill style 0");
        const QImage img = render_frame(one_shape_movie(two_squares(red_on_fill1)), 100, 100);
        EXPECT_TRUE(pixel_near(img, 30, 50, red));
        EXPECT_TRUE(pixel_near(img, 70, 50, blue));
        EXPECT_TRUE(pixel_near(img, 53, 50, red));   // inside the bulge
        EXPECT_TRUE(pixel_near(img, 56, 50, blue));  // just past it
        EXPECT_TRUE(pixel_near(img, 85, 65, blue));
        EXPECT_TRUE(pixel_near(img, 50, 20, black));
        EXPECT_TRUE(pixel_near(img, 5, 50, black));
        EXPECT_TRUE(pixel_near(img, 95, 50, black));
    }
}

TEST(ShapeRender, OverlapIsAHoleUnderEvenOddAndFilledUnderNonZeroWinding) {
    struct {
        bool nonzero;
        color overlap;
    } cases[] = {{false, black}, {true, red}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nonzero ? "non-zero" : "even-odd");
        shape_builder s(4);
        const auto f = s.add_fill(solid(red));
        s.rect(200, 200, 1000, 1000, {}, f);
        s.rect(800, 800, 1000, 1000, {}, f);
        const QImage img = render_frame(one_shape_movie(s, 4, 100, 100, c.nonzero), 100, 100);
        EXPECT_TRUE(pixel_near(img, 20, 20, red));
        EXPECT_TRUE(pixel_near(img, 80, 80, red));
        EXPECT_TRUE(pixel_near(img, 50, 50, c.overlap));
    }
}

TEST(ShapeRender, QuadraticCurvesBendTowardsTheirControlPoints) {
    shape_builder s;
    const auto f = s.add_fill(solid(green));
    // A round shape of radius 600 twips around (1000, 1000) from four curves
    // whose control points sit on the corners of the bounding square.
    s.style(std::pair{1600, 1000}, f);
    s.curve_to(0, 600, -600, 0).curve_to(-600, 0, 0, -600);
    s.curve_to(0, -600, 600, 0).curve_to(600, 0, 0, 600);
    const QImage img = render_frame(one_shape_movie(s), 100, 100);
    EXPECT_TRUE(pixel_near(img, 50, 50, green));
    EXPECT_TRUE(pixel_near(img, 70, 70, green));  // the curve passes (72.5, 72.5)
    EXPECT_TRUE(pixel_near(img, 77, 77, black));  // inside the square, outside the curve
    EXPECT_TRUE(pixel_near(img, 50, 78, green));
}

TEST(ShapeRender, StrokesDrawTheirWidthAndHairlinesStayVisible) {
    struct {
        std::uint16_t width;
        int half_px;  // rows on each side of the line that are covered
    } cases[] = {{80, 1}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.width));
        shape_builder s;
        const auto l = s.add_line({c.width, white});
        s.style(std::pair{200, 1010}, {}, {}, l);
        s.line_to(1600, 0);  // y = 50.5 px
        const QImage img = render_frame(one_shape_movie(s), 100, 100);
        EXPECT_TRUE(pixel_near(img, 50, 50, white, 40));
        EXPECT_TRUE(pixel_near(img, 50, 50 - c.half_px, white, 40));
        EXPECT_TRUE(pixel_near(img, 50, 45, black));
        EXPECT_TRUE(pixel_near(img, 5, 50, black));
    }
}

TEST(ShapeRender, FillsComeBeforeStrokesAndLaterStyleGroupsDrawOnTop) {
    shape_builder s;
    const auto r = s.add_fill(solid(red));
    const auto l = s.add_line({200, white});  // 10 px wide
    s.rect(200, 200, 1600, 1600, r, {}, l);
    s.new_styles({solid(blue)}, {}, 1u);
    s.rect(1000, 200, 800, 1600, {});
    const QImage img = render_frame(one_shape_movie(s), 100, 100);
    EXPECT_TRUE(pixel_near(img, 30, 50, red));
    EXPECT_TRUE(pixel_near(img, 10, 50, white));  // the border is over the fill's edge
    EXPECT_TRUE(pixel_near(img, 70, 50, blue));   // the second group covers fill and border
    EXPECT_TRUE(pixel_near(img, 70, 10, blue));
}

}  // namespace
}  // namespace pixora::swf_test
