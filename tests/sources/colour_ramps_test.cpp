/*
 * Tests the colour ramp tables. It covers ramp_step and ramp_entry_width for each accepted level
 * count, and build_ramps in two modes: single, where each slot brightens one hue from black, and
 * mixed, where the slots run on from one hue to the next. It also covers gradient, which steps
 * from one colour towards another. Unsupported level counts and a zero step throw source_error.
 */
#include "sources/colour_ramps.h"

#include <gtest/gtest.h>

#include "source_fixture.h"
#include "sources/source_error.h"

namespace pixora {
namespace {

using c4 = color_list_class;

TEST(ColourRamps, StepAndEntryWidthFollowTheLevelCount) {
    const int steps[] = {37, 17, 8, 4, 2, 1};
    const int widths[] = {64, 32, 16, 8, 4, 2};
    // Every level count in kRampLevels gives ramps of exactly that many entries in both modes. The
    // 32-level row, with step 8 and width 16, is the layout the ramp picture test draws.
    for (std::size_t i = 0; i < kRampLevels.size(); ++i) {
        EXPECT_EQ(ramp_step(kRampLevels[i]), steps[i]) << kRampLevels[i];
        EXPECT_EQ(ramp_entry_width(kRampLevels[i]), widths[i]) << kRampLevels[i];
        for (bool mixed : {false, true}) {
            for (const colour_ramp& r : build_ramps(kRampLevels[i], mixed)) {
                EXPECT_EQ(r.size(), std::size_t(kRampLevels[i]));
            }
        }
    }
    // Any count outside kRampLevels is refused, whether it is zero, negative, odd or too large.
    for (int bad : {0, 7, 33, 512, -8}) {
        EXPECT_THROW(build_ramps(bad, false), source_error) << bad;
    }
}

TEST(ColourRamps, SingleModeBrightensOneHuePerSlotFromBlack) {
    const colour_ramps r = build_ramps(8, false);
    // Each entry adds the step of 37 to the one before, but the eighth would be 259, so the last
    // entry is clamped to 255.
    const int a[] = {0, 37, 74, 111, 148, 185, 222, 255};
    for (int j = 0; j < 8; ++j) {
        const std::uint8_t v = std::uint8_t(a[j]);
        EXPECT_EQ(r[6][j], (c4{v, v, v, 0})) << j;
        EXPECT_EQ(r[0][j], (c4{v, 0, 0, 0}));
        EXPECT_EQ(r[3][j], (c4{v, v, 0, 0}));
        EXPECT_EQ(r[4][j], (c4{v, 0, v, 0}));
        // Slot 6 is grey, 0 red, 3 red and green, 4 red and blue, 5 green and blue; the 256-level
        // checks below show slot 1 as green and slot 2 as blue.
        EXPECT_EQ(r[5][j], (c4{0, v, v, 0}));
    }
    const colour_ramps fine = build_ramps(256, false);
    EXPECT_EQ(fine[1][100], (c4{0, 100, 0, 0}));
    EXPECT_EQ(fine[2][255], (c4{0, 0, 255, 0}));
}

TEST(ColourRamps, MixedModeOfEightLevels) {
    const colour_ramps r = build_ramps(8, true);
    const int up[] = {0, 37, 74, 111, 148, 185, 222, 255};
    // Slot 0 holds red at 255 while green climbs. Slot 1 holds green at 255 while red falls by 37
    // from 255, and the last step, which would reach −4, stops at 0.
    const int down[] = {255, 218, 181, 144, 107, 70, 33, 0};
    for (int j = 0; j < 8; ++j) {
        EXPECT_EQ(r[0][j], (c4{255, std::uint8_t(up[j]), 0, 0})) << j;
        EXPECT_EQ(r[1][j], (c4{std::uint8_t(down[j]), 255, 0, 0})) << j;
    }
}

TEST(ColourRamps, MixedModeCarriesOneColourThroughTheHues) {
    struct Case {
        int slot;
        int entry;
        c4 want;
    };
    // Level 32 (step 8): every slot starts where the previous one ended.
    const Case cases[] = {
        {0, 0, {255, 0, 0, 0}},    {0, 31, {255, 248, 0, 0}}, {1, 0, {255, 255, 0, 0}},
        {1, 31, {7, 255, 0, 0}},   {2, 0, {0, 255, 0, 0}},    {2, 31, {0, 255, 248, 0}},
        {3, 0, {0, 255, 255, 0}},  {3, 31, {0, 7, 255, 0}},   {4, 0, {0, 0, 255, 0}},
        {4, 5, {40, 0, 255, 0}},   {5, 0, {255, 0, 255, 0}},  {6, 0, {255, 255, 255, 0}},
        {6, 31, {255, 255, 7, 0}},
    };
    // Entry 5 of slot 4 is 5 × 8 = 40 red over full blue; slot 6 starts white and lowers blue to
    // 255 − 31 × 8 = 7.
    const colour_ramps r = build_ramps(32, true);
    for (const Case& t : cases) {
        EXPECT_EQ(r[std::size_t(t.slot)][std::size_t(t.entry)], t.want)
            << "slot " << t.slot + 1 << " entry " << t.entry;
    }
}

TEST(Gradient, StepsFromStartTowardsEndLeavingTheStartOut) {
    struct Case {
        c4 a;
        c4 b;
        int step;
        std::vector<c4> want;
    };
    // Entries run from the first step past a up to b and are clamped at b: going from 0 to 100 at
    // step 8 takes 13 entries, the last cut from 104 to 100. In the second case red needs six
    // steps of 37 to fall from 200 to 0, while blue reaches 30 at the first step and stays there.
    // The fourth byte comes out 0 even where both ends hold 9.
    const Case cases[] = {
        {{0, 0, 0, 0},
         {100, 0, 0, 0},
         8,
         {{8, 0, 0, 0},
          {16, 0, 0, 0},
          {24, 0, 0, 0},
          {32, 0, 0, 0},
          {40, 0, 0, 0},
          {48, 0, 0, 0},
          {56, 0, 0, 0},
          {64, 0, 0, 0},
          {72, 0, 0, 0},
          {80, 0, 0, 0},
          {88, 0, 0, 0},
          {96, 0, 0, 0},
          {100, 0, 0, 0}}},
        // Falling, rising and level channels at once; a level channel stays put.
        {{200, 50, 0, 9},
         {0, 50, 30, 9},
         37,
         {{163, 50, 30, 0},
          {126, 50, 30, 0},
          {89, 50, 30, 0},
          {52, 50, 30, 0},
          {15, 50, 30, 0},
          {0, 50, 30, 0}}},
        {{7, 7, 7, 0}, {7, 7, 7, 0}, 1, {{7, 7, 7, 0}}},
        {{0, 0, 0, 0}, {255, 255, 255, 0}, 256, {{255, 255, 255, 0}}},
    };
    // Equal colours give a single entry, b itself, and a step of 256 over a range of 255 lands on
    // b at once.
    for (const Case& t : cases) {
        EXPECT_EQ(gradient(t.a, t.b, t.step), t.want) << test::str(t.a) << " to " << test::str(t.b);
    }
    // A step of 0 would never move a channel, and it is refused.
    EXPECT_THROW(gradient({}, {}, 0), source_error);
}

}  // namespace
}  // namespace pixora
