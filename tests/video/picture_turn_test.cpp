// Turning pictures by a display matrix, case by case, as FFmpeg's players
// read the matrix: quarter turns, half turns and mirrorings of a 3 x 2
// picture whose pixels are numbered 1 to 6.
#include "sources/video/picture_turn.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace pixora {
namespace {

constexpr std::int32_t one = 1 << 16;  // 1.0 in the matrix's 16.16 entries

std::array<std::int32_t, 9> matrix(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    return {a, b, 0, c, d, 0, 0, 0, 1 << 30};
}

TEST(picture_turn, EveryOrientationOfTheMatrixTurnsAsFfmpegDoes) {
    struct {
        const char* name;
        std::array<std::int32_t, 9> m;
        int out_w;
        std::vector<std::uint32_t> out;  // row by row
    } cases[] = {
        {"upright", matrix(one, 0, 0, one), 3, {1, 2, 3, 4, 5, 6}},
        {"a quarter turn clockwise", matrix(0, one, -one, 0), 2, {4, 1, 5, 2, 6, 3}},
        {"a quarter turn anticlockwise", matrix(0, -one, one, 0), 2, {3, 6, 2, 5, 1, 4}},
        {"a half turn", matrix(-one, 0, 0, -one), 3, {6, 5, 4, 3, 2, 1}},
        {"mirrored left to right", matrix(-one, 0, 0, one), 3, {3, 2, 1, 6, 5, 4}},
        {"mirrored top to bottom", matrix(one, 0, 0, -one), 3, {4, 5, 6, 1, 2, 3}},
        {"turned and mirrored: the diagonal", matrix(0, one, one, 0), 2, {1, 4, 2, 5, 3, 6}},
        {"turned and mirrored: the other diagonal",
         matrix(0, -one, -one, 0),
         2,
         {6, 3, 5, 2, 4, 1}},
    };
    std::vector<std::uint32_t> in = {1, 2, 3, 4, 5, 6};
    const bitmap_view in_view(in.data(), 3, 2, 3 * 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const picture_turn t = picture_turn::from_display_matrix(c.m);
        EXPECT_EQ(t.swaps_sides(), c.out_w == 2);
        EXPECT_EQ(t.upright(), c.out.front() == 1 && c.out_w == 3 && c.out[1] == 2);
        const int out_h = 6 / c.out_w;
        // The picture handed over is already stretched to the output's sides.
        std::vector<std::uint32_t> out(6, 0);
        const bitmap_view out_view(out.data(), c.out_w, out_h, std::ptrdiff_t{c.out_w} * 4);
        const bitmap_view source = t.swaps_sides() ? in_view : in_view;
        t.apply(source, out_view);
        EXPECT_EQ(out, c.out);
    }
}

TEST(picture_turn, NoMatrixMeansUpright) {
    EXPECT_TRUE(picture_turn::from_display_matrix({}).upright());
    EXPECT_TRUE(picture_turn().upright());
}

TEST(picture_turn, AnOddAngleTurnsAboutTheCentreAndFillsTheCornersBlack) {
    const auto m = matrix(46341, -46341, 46341, 46341);  // 45 degrees
    const picture_turn t = picture_turn::from_display_matrix(m);
    EXPECT_FALSE(t.upright());
    EXPECT_FALSE(t.swaps_sides());
    std::vector<std::uint32_t> in(9 * 9, 0xffffffffu);
    std::vector<std::uint32_t> out(9 * 9, 0);
    t.apply(bitmap_view(in.data(), 9, 9, 36), bitmap_view(out.data(), 9, 9, 36));
    EXPECT_EQ(out[4 * 9 + 4], 0xffffffffu);  // the centre stays
    EXPECT_EQ(out[0], 0xff000000u);          // a corner turned out of the picture
}

}  // namespace
}  // namespace pixora
