/*
 * Checks the small records and helpers the layout code builds on. These are the empty slot
 * template, the fixed ordinals of key_lock, ARGB packing, the two mouse slots of Tc_state, and
 * bitmap_view's clipping and row stride.
 */
#include "layout/records.h"

#include <gtest/gtest.h>

#include "layout/bitmap_view.h"
#include "layout/tc_state.h"

namespace pixora {
namespace {

TEST(Records, EmptySlotTemplate) {
    const auto s = empty_slot();
    EXPECT_TRUE(s.is_empty_slot());
    EXPECT_EQ(s.dot, (point_f{-1, -1}));
    EXPECT_EQ(s.t_array_num, (lamp_address{-1, -1, -1}));
    EXPECT_FALSE(s.has_cir || s.sel_bool || s.display || s.Invalid);
    EXPECT_EQ(s.dotcolor, 0u);
}

TEST(Records, KeyLockOrdinalsAreFixed) {
    EXPECT_EQ(static_cast<int>(key_lock::k_null), 0);
    EXPECT_EQ(static_cast<int>(key_lock::k_add_m1), 9);
    EXPECT_EQ(static_cast<int>(key_lock::k_mk), 13);
    EXPECT_EQ(static_cast<int>(key_lock::k_del), 17);
}

TEST(Records, ArgbPacking) {
    const argb c = make_argb(0x12, 0x34, 0x56, 0x78);
    // make_argb takes red, green, blue, then alpha, and puts alpha in the top byte.
    EXPECT_EQ(c, 0x78123456u);
    EXPECT_EQ(argb_red(c), 0x12);
    EXPECT_EQ(argb_green(c), 0x34);
    EXPECT_EQ(argb_blue(c), 0x56);
    EXPECT_EQ(argb_alpha(c), 0x78);
}

TEST(TcState, SetMouseReplacesOneSlotOrResetsBoth) {
    Tc_state s;
    EXPECT_EQ(s.get_key_value(), key_lock::k_null);
    s.set_mouse({2, 1, 5});
    EXPECT_EQ(s.get_mouse(2), (mouse_state_class{2, 1, 5}));
    EXPECT_EQ(s.get_mouse(1), (mouse_state_class{0, 0, 0}));
    s.set_mouse({1, 1, 3});
    s.set_mouse({0, 9, 9});
    EXPECT_EQ(s.get_mouse(1), (mouse_state_class{0, 0, 0}));
    EXPECT_EQ(s.get_mouse(2), (mouse_state_class{1, 0, 0}));
    // Only slots 1 and 2 can be read, and a negative slot cannot be set.
    EXPECT_THROW(s.get_mouse(3), std::out_of_range);
    EXPECT_THROW(s.set_mouse({-1, 0, 0}), std::out_of_range);
}

TEST(BitmapView, WritesAreClippedAndHonourTheStride) {
    std::vector<std::uint32_t> buf(6 * 3, 0);  // 4 visible columns in rows of 6
    // The view is 4 pixels wide over rows of 6, and its stride is given in bytes: 6 x 4 = 24.
    bitmap_view v(buf.data(), 4, 3, 6 * 4);
    v.fill(1);
    // Writes outside the 4 x 3 view are dropped, so no 9 reaches the buffer.
    v.set(-1, 0, 9);
    v.set(4, 0, 9);
    v.set(0, 3, 9);
    v.set(3, 2, 7);
    EXPECT_EQ(buf[2 * 6 + 3], 7u);
    EXPECT_EQ(buf[4], 0u) << "padding beyond the width stays untouched";
    EXPECT_EQ(std::count(buf.begin(), buf.end(), 9u), 0);
    // The rectangle from (-5, -5) to (1, 0) is clipped to row 0, columns 0 and 1, so both end
    // coordinates are included.
    v.fill_rect(-5, -5, 1, 0, 5);
    EXPECT_EQ(v.get(0, 0), 5u);
    EXPECT_EQ(v.get(1, 0), 5u);
    EXPECT_EQ(v.get(2, 0), 1u);
    // 7 pixels of 4 bytes need 28 bytes per row, more than the 24-byte stride.
    EXPECT_THROW(bitmap_view(buf.data(), 7, 3, 24), std::invalid_argument);
}

}  // namespace
}  // namespace pixora
