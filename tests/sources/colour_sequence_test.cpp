/*
 * Tests colour_sequence, a list of colours with a cursor (the slider position) and a separate play
 * index that next_colour and advance walk. The helper of() builds a sequence through assign.
 * Appends, whether direct tints or colour_effect's ramps, move the cursor to the last entry.
 * select and delete_selected edit around the cursor, and advance wraps the play index and drags
 * the cursor with it. An append or assign that would pass kMaxColours throws source_error and
 * leaves the sequence unchanged.
 */
#include "sources/colour_sequence.h"

#include <gtest/gtest.h>

#include "source_fixture.h"
#include "sources/colour_effect.h"
#include "sources/source_error.h"

namespace pixora {
namespace {

using c4 = color_list_class;

const c4 kRed{255, 0, 0, 0};
const c4 kGreen{0, 255, 0, 0};
const c4 kBlue{0, 0, 255, 0};

colour_sequence of(std::vector<c4> colours) {
    colour_sequence s;
    s.assign(std::move(colours));
    return s;
}

TEST(ColourSequence, TintIsAppendedRepeatsPlusOneTimesWithoutWhite) {
    struct Case {
        int repeats;
        std::size_t added;
    };
    // The appended count is repeats + 1, held within 1..256: 0 gives 1, 3 gives 4, 255 gives 256,
    // 999 is capped at 256, and -5 counts as 0 and gives 1.
    for (const Case t : {Case{0, 1}, Case{3, 4}, Case{255, 256}, Case{999, 256}, Case{-5, 1}}) {
        colour_sequence s = of({kBlue});
        s.append_tint({10, 20, 30, 99}, t.repeats);
        ASSERT_EQ(s.size(), 1 + t.added) << t.repeats;
        // The tint's fourth byte, 99, is stored as 0, and the first appended entry already holds
        // the tint.
        EXPECT_EQ(s.colours().back(), (c4{10, 20, 30, 0}));
        EXPECT_EQ(s.colours()[1], (c4{10, 20, 30, 0}));
        EXPECT_EQ(s.cursor(), s.size() - 1) << "the slider follows to the end";
    }
}

TEST(ColourSequence, RampsAppendInOrderOrReversed) {
    colour_effect fx;
    fx.set_level(8);
    fx.append_slot(0, false);
    fx.append_slot(0, true);
    const auto& c = fx.sequence().colours();
    // Level 8 makes each slot's ramp 8 entries long: slot 0 runs from black to red, and reversed
    // from red to black, so there are 16 in all.
    ASSERT_EQ(c.size(), 16u);
    EXPECT_EQ(c[0], (c4{0, 0, 0, 0}));
    EXPECT_EQ(c[7], (c4{255, 0, 0, 0}));
    EXPECT_EQ(c[8], (c4{255, 0, 0, 0}));
    EXPECT_EQ(c[15], (c4{0, 0, 0, 0}));
    EXPECT_EQ(fx.sequence().cursor(), 15u);
    // Slot 7 is refused, and the size check after the gradient shows it appended nothing.
    EXPECT_THROW(fx.append_slot(7, false), source_error);
    fx.append_gradient({0, 0, 0, 0}, {100, 0, 0, 0});  // uses the step of level 8
    EXPECT_EQ(fx.sequence().size(), 16u + 3u);
    EXPECT_EQ(fx.sequence().colours().back(), (c4{100, 0, 0, 0}));
}

TEST(ColourSequence, DeleteTakesTheEntryUnderTheCursor) {
    colour_sequence s = of({kRed, kGreen, kBlue});
    ASSERT_TRUE(s.select(1));
    EXPECT_FALSE(s.select(3)) << "a click beyond the last entry is ignored";
    EXPECT_EQ(s.cursor(), 1u);
    ASSERT_TRUE(s.delete_selected());
    EXPECT_EQ(s.colours(), (std::vector<c4>{kRed, kBlue}));
    EXPECT_EQ(s.slider_max(), 1u);
    ASSERT_TRUE(s.select(1));
    ASSERT_TRUE(s.delete_selected());
    EXPECT_EQ(s.cursor(), 0u) << "the cursor stays within the shorter sequence";
    ASSERT_TRUE(s.delete_selected());
    EXPECT_TRUE(s.empty());
    EXPECT_FALSE(s.delete_selected());
}

TEST(ColourSequence, NextColourWrapsAndRestartsAfterDeletions) {
    colour_sequence s = of({kRed, kGreen, kBlue});
    std::vector<c4> pushed;
    for (int i = 0; i < 4; ++i) {
        pushed.push_back(*s.next_colour());
        s.advance();
        EXPECT_EQ(s.cursor(), s.next_index()) << "the slider follows js";
    }
    EXPECT_EQ(pushed, (std::vector<c4>{kRed, kGreen, kBlue, kRed}));
    // After four advances over three entries the play index is 1, and this fifth advance makes it
    // 2; the two deletions at the cursor then shrink the sequence to kRed alone.
    s.advance();  // js = 2
    ASSERT_TRUE(s.select(2));
    ASSERT_TRUE(s.delete_selected());
    ASSERT_TRUE(s.delete_selected());  // js now points past the end
    EXPECT_EQ(*s.next_colour(), kRed);
    s.advance();
    EXPECT_EQ(s.next_index(), 0u) << "a one-colour sequence keeps pushing its colour";
    s.clear();
    EXPECT_FALSE(s.next_colour());
    EXPECT_EQ(s.next_index(), 0u);
    EXPECT_EQ(s.slider_max(), 0u);
}

TEST(ColourSequence, AnOverflowingAppendChangesNothing) {
    // Two places are left: repeats 2 would add 3 entries and throws, while repeats 1 adds exactly
    // 2.
    colour_sequence s = of(std::vector<c4>(colour_sequence::kMaxColours - 2, kRed));
    EXPECT_THROW(s.append_tint(kBlue, 2), source_error);
    EXPECT_EQ(s.size(), colour_sequence::kMaxColours - 2);
    s.append_tint(kBlue, 1);
    EXPECT_EQ(s.size(), colour_sequence::kMaxColours);
    EXPECT_THROW(s.assign(std::vector<c4>(colour_sequence::kMaxColours + 1)), source_error);
}

}  // namespace
}  // namespace pixora
