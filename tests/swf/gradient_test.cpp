// Gradient fills: the 32768-twip gradient square mapped by the fill's
// matrix, linear, radial and focal shapes, spread and interpolation modes.
#include <gtest/gtest.h>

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
        EXPECT_TRUE(pixel_near(img, 0, 50, red, 8));
    }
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

TEST(Gradient, AlphaStopsLetTheBackgroundThrough) {
    const QImage img = render_gradient(
        gradient(0x10, scale_translate(square_to_stage, square_to_stage, 1000, 1000),
                 {{0, {255, 255, 255, 0}}, {255, white}}));
    EXPECT_TRUE(pixel_near(img, 0, 50, black, 6));
    EXPECT_TRUE(pixel_near(img, 99, 50, white, 6));
}

}  // namespace
}  // namespace pixora::swf_test
