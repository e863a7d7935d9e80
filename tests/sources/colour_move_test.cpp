/*
 * Tests move_colours, which shifts an effect_canvas one cell away from the edge a direction names,
 * feeds a colour in along that edge and writes the picture as a frame through a source_project
 * target, and colour_effect's move keys built on it. The target's mode picks the layer: 0 writes
 * the colour bytes, 1 the fourth (W) byte, and 2 or 3 change nothing. Checks cover the frame file,
 * the frame_counters, the view's refresh count and label, and that press_move keeps its own
 * picture while the lamp grid's records stay as they were.
 */
#include "sources/colour_move.h"

#include <gtest/gtest.h>

#include "source_fixture.h"
#include "sources/colour_effect.h"
#include "sources/source_error.h"

namespace pixora {
namespace {

using c4 = color_list_class;

const c4 kBlack{0, 0, 0, 0};
const c4 kRed{255, 0, 0, 0};
const c4 kGreen{0, 255, 0, 0};

// Builds a lamp grid of the given size whose every cell has dis_clor set to fill; press_move's
// picture starts from these colours, as the lamp test further down shows.
lamp_grid make_grid(int rows, int cols, c4 fill = kBlack) {
    lamp_grid g;
    z_canvas_class canvas;
    canvas.h = rows;
    canvas.w = cols;
    canvas.w_width = 800;
    canvas.w_height = 600;
    g.set_p_zcanvas(canvas);
    g.set_bakdot();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            g.cell(r, c).dis_clor = fill;
        }
    }
    return g;
}

// Cells are row-major, rows × cols of them, all set to fill; at() below reads them the same way,
// at r * cols + c.
effect_canvas make_canvas(int rows, int cols, c4 fill = kBlack) {
    return effect_canvas{rows, cols, std::vector<c4>(std::size_t(rows) * cols, fill)};
}

c4 at(const effect_canvas& canvas, int r, int c) {
    return canvas.cells[std::size_t(r) * canvas.cols + c];
}

TEST(ColourMove, PushesColoursInFromTheRightEdge) {
    test::source_project p(3, 3);
    effect_canvas g = make_canvas(3, 3);
    // Each left move pushes its colour into column 2 and shifts the rest one column left, so after
    // two moves column 1 holds red and column 2 green. Frame 0 keeps the picture after the first
    // move, frame 1 the picture after the second.
    ASSERT_TRUE(move_colours(g, kRed, move_direction::left, p.target(0)));
    ASSERT_TRUE(move_colours(g, kGreen, move_direction::left, p.target(0)));
    // In mode 0 each of the two moves appends a frame and raises the first and last counters by
    // one.
    EXPECT_EQ(p.counters, (frame_counters{2, 0, 0, 2}));
    EXPECT_EQ(p.frames_in_file(), 2u);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(p.cell(0, r, 2), kRed);
        EXPECT_EQ(p.cell(0, r, 1), kBlack);
        EXPECT_EQ(p.cell(1, r, 0), kBlack);
        EXPECT_EQ(p.cell(1, r, 1), kRed);
        EXPECT_EQ(p.cell(1, r, 2), kGreen);
        EXPECT_EQ(at(g, r, 1), kRed);
        EXPECT_EQ(at(g, r, 2), kGreen);
    }
    // One refresh per move, and the label shows the new total.
    EXPECT_EQ(p.view.refreshes, 2);
    EXPECT_EQ(p.view.label, "TotalFrames:2");
}

TEST(ColourMove, EachDirectionShiftsAwayFromItsEntryLine) {
    struct Case {
        move_direction d;
        std::vector<int> want;  // cell ids after the move, row-major; 0 = the new colour
    };
    // Cell (r, c) of a 2 x 3 grid starts with red 10 r + c + 1.
    const Case cases[] = {
        {move_direction::left, {2, 3, 0, 12, 13, 0}},
        {move_direction::right, {0, 1, 2, 0, 11, 12}},
        {move_direction::up, {11, 12, 13, 0, 0, 0}},
        {move_direction::down, {0, 0, 0, 1, 2, 3}},
    };
    const c4 pushed{0, 0, 200, 0};
    for (const Case& t : cases) {
        test::source_project p(2, 3);
        effect_canvas g = make_canvas(2, 3);
        for (int i = 0; i < 6; ++i) {
            g.cells[std::size_t(i)] = {std::uint8_t(10 * (i / 3) + i % 3 + 1), 0, 0, 0};
        }
        // Left drops column 0 and enters at column 2, right does the reverse; up drops row 0 and
        // enters along the bottom row, down does the reverse. For left, row 1 goes from 11 12 13
        // to 12 13 followed by the pushed colour.
        ASSERT_TRUE(move_colours(g, pushed, t.d, p.target(0)));
        for (int i = 0; i < 6; ++i) {
            const c4 want = t.want[i] == 0 ? pushed : c4{std::uint8_t(t.want[i]), 0, 0, 0};
            EXPECT_EQ(at(g, i / 3, i % 3), want) << int(t.d) << " cell " << i;
            EXPECT_EQ(p.cell(0, i / 3, i % 3), want) << int(t.d) << " cell " << i;
        }
    }
}

TEST(ColourMove, MergeCaseKeepsTheWhiteLayerOfTheStoredFrame) {
    test::source_project p(2, 2);
    // Two stored frames whose fourth byte is 77 are counted in the second counter but not the
    // first, so mode 0's next frame is frame 0, which already exists.
    p.write_frames(2, {9, 9, 9, 77});
    p.counters = {0, 2, 0, 2};
    effect_canvas g = make_canvas(2, 2);
    ASSERT_TRUE(move_colours(g, kRed, move_direction::down, p.target(0)));
    // The first counter goes from 0 to 1 while the file stays at two frames: the move overwrites
    // frame 0 in place, taking the colour bytes from the moved picture and the fourth byte, 77,
    // from the stored frame. The canvas cell picks up that 77 as well.
    EXPECT_EQ(p.counters, (frame_counters{1, 2, 0, 2}));
    EXPECT_EQ(p.frames_in_file(), 2u);
    EXPECT_EQ(p.cell(0, 0, 1), (c4{255, 0, 0, 77}));
    EXPECT_EQ(p.cell(0, 1, 1), (c4{0, 0, 0, 77}));
    EXPECT_EQ(p.cell(1, 0, 0), (c4{9, 9, 9, 77})) << "the next frame is untouched";
    EXPECT_EQ(at(g, 0, 0), (c4{255, 0, 0, 77}));
}

TEST(ColourMove, WhiteLayerMovesGreyLevelsAndKeepsTheColourBytes) {
    test::source_project p(3, 3);
    p.write_frames(1, {1, 2, 3, 0});
    p.counters = {1, 0, 0, 1};
    effect_canvas g = make_canvas(3, 3);
    // Mode 1 with a grey entry of 80: the level goes into the fourth byte of column 2 of frame 0,
    // and the first three bytes keep the stored 1, 2, 3.
    ASSERT_TRUE(move_colours(g, {80, 80, 80, 0}, move_direction::left, p.target(1)));
    EXPECT_EQ(p.counters, (frame_counters{1, 1, 0, 1}));
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(p.cell(0, r, 2), (c4{1, 2, 3, 80}));
        EXPECT_EQ(p.cell(0, r, 0), (c4{1, 2, 3, 0}));
        EXPECT_EQ(at(g, r, 2), (c4{1, 2, 3, 80}));
    }
    // A coloured entry carries its own W byte (0) into an appended frame.
    ASSERT_TRUE(move_colours(g, {200, 10, 10, 0}, move_direction::left, p.target(1)));
    // The second counter, now 1, puts this move at frame 1, past the end of the file. That frame
    // is appended with black colour bytes, and the earlier 80 has shifted to column 1.
    EXPECT_EQ(p.counters, (frame_counters{1, 2, 0, 2}));
    EXPECT_EQ(p.cell(1, 0, 2), (c4{0, 0, 0, 0}));
    EXPECT_EQ(p.cell(1, 0, 1), (c4{0, 0, 0, 80}));
}

TEST(ColourMove, YLayerAndUnknownModesChangeNothingButRefresh) {
    for (int mode : {2, 3}) {
        test::source_project p(2, 2);
        p.counters = {0, 0, 1, 5};  // set back by the timeline: not to be recounted
        effect_canvas g = make_canvas(2, 2);
        const std::vector<c4> before = g.cells;
        // Modes 2 and 3 report false, write no frame file and leave the canvas and counters alone,
        // yet the view is still refreshed once.
        EXPECT_FALSE(move_colours(g, kRed, move_direction::left, p.target(mode)));
        EXPECT_EQ(p.counters, (frame_counters{0, 0, 1, 5})) << mode;
        EXPECT_EQ(g.cells, before);
        EXPECT_FALSE(p.has_frame_file());
        EXPECT_EQ(p.view.refreshes, 1);
    }
}

TEST(ColourMove, AppendsAtTheCountedEndNotAfterUncountedFrames) {
    test::source_project p(1, 2);
    p.write_frames(5, {9, 9, 9, 9});  // frames 2-4 were dropped by the timeline
    p.counters = {2, 2, 0, 2};
    effect_canvas g = make_canvas(1, 2);
    // Counters of 2 place the next frame at index 2 even though the file holds five. That stale
    // frame is replaced by a fresh black one holding only the pushed red, and the counters advance
    // to 3.
    ASSERT_TRUE(move_colours(g, kRed, move_direction::left, p.target(0)));
    EXPECT_EQ(p.counters, (frame_counters{3, 2, 0, 3}));
    EXPECT_EQ(p.cell(2, 0, 1), kRed);
    EXPECT_EQ(p.cell(2, 0, 0), kBlack) << "a fresh frame, not the stale one";
}

TEST(ColourMove, APictureOfAnotherSizeIsRefusedUntouched) {
    test::source_project p(2, 3);
    effect_canvas g = make_canvas(3, 2);
    const std::vector<c4> before = g.cells;
    // A 3 × 2 canvas against a 2 × 3 project is refused; after the throw, the cells are unchanged
    // and no frame file exists.
    EXPECT_THROW(move_colours(g, kRed, move_direction::left, p.target(0)), source_error);
    EXPECT_EQ(g.cells, before);
    EXPECT_FALSE(p.has_frame_file());
}

TEST(ColourEffect, MoveKeysPushTheSequenceInTurn) {
    test::source_project p(1, 3);
    lamp_grid g = make_grid(1, 3);
    colour_effect fx;
    // With an empty sequence there is nothing to push, so the press returns false and writes no
    // frame.
    EXPECT_FALSE(fx.press_move(move_direction::right, g, p.target(0)));
    EXPECT_FALSE(p.has_frame_file());
    fx.sequence().append_tint(kRed, 0);
    fx.sequence().append_tint(kGreen, 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(fx.press_move(move_direction::right, g, p.target(0)));
    }
    // Moving right enters at column 0, and the sequence cycles red, green, red. The first red ends
    // at column 2, green at 1 and the latest red at 0, and after three presses over two entries
    // next_index has wrapped to 1.
    EXPECT_EQ(at(fx.picture(), 0, 0), kRed);
    EXPECT_EQ(at(fx.picture(), 0, 1), kGreen);
    EXPECT_EQ(at(fx.picture(), 0, 2), kRed);
    EXPECT_EQ(fx.sequence().next_index(), 1u);
    EXPECT_EQ(fx.sequence().cursor(), 1u);
}

// The moving picture is the effect's own: the lamp records, their outline
// colours (the magenta first-lamp mark) and their play colours stay as they
// were, whatever the presses do.
TEST(ColourEffect, ThePictureStartsFromThePlayColoursAndNeverTouchesTheLamps) {
    test::source_project p(2, 8);
    lamp_grid g = make_grid(2, 8, {7, 7, 7, 0});
    // Row 0, columns 4 to 7, become circled lamps whose outline colour differs from their play
    // colour, the first one with kFirstLampColour; the test then checks that no press changes
    // these records.
    for (int c = 4; c < 8; ++c) {
        auto lamp = g.get_arrayback_dot(0, c);
        lamp.has_cir = true;
        lamp.t_array_num = {1, 0, c - 4};
        lamp.dotcolor = c == 4 ? kFirstLampColour : make_argb(255, 0, 0);
        g.set_item(0, c, lamp);
    }
    const std::vector<z_back_array_class> lamps = g.cells();
    colour_effect fx;
    fx.sequence().append_tint(kRed, 0);
    fx.sequence().append_tint(kGreen, 0);
    ASSERT_TRUE(fx.press_move(move_direction::right, g, p.target(0)));
    EXPECT_EQ(at(fx.picture(), 0, 0), kRed);
    EXPECT_EQ(at(fx.picture(), 1, 7), (c4{7, 7, 7, 0})) << "the rest came from the lamps";
    ASSERT_TRUE(fx.press_move(move_direction::right, g, p.target(0)));
    EXPECT_EQ(at(fx.picture(), 0, 1), kRed);
    EXPECT_EQ(g.cells(), lamps);
    // The picture holds four bytes per cell, 2 × 8 × 4 = 64, and cell (0, 1) starts at byte 4, so
    // byte 4 is its red.
    EXPECT_EQ(fx.picture().frame_bytes().size(), 2u * 8u * 4u);
    EXPECT_EQ(fx.picture().frame_bytes()[4], 255) << "cell (0, 1) red";
    fx.restart_picture();
    // After restart_picture the next press rebuilds the picture from the lamps' play colours, so
    // column 1 shows 7, 7, 7 instead of the red an earlier press had shifted there.
    ASSERT_TRUE(fx.press_move(move_direction::right, g, p.target(0)));
    EXPECT_EQ(at(fx.picture(), 0, 1), (c4{7, 7, 7, 0})) << "a restart starts from the lamps";
}

}  // namespace
}  // namespace pixora
