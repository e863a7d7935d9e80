/*
 * Checks mirroring of the selection with a table of cases. Each case opens a fresh project wired
 * as described above, picks the listed cells, calls mirror with an axis, and compares the result
 * code, each cell's address afterwards and the history length. Lamps move to their mirror
 * positions within the selection's bounding box while keeping their addresses, so each port slot
 * then names the new cell. A successful mirror adds one history state and is saved; a refusal
 * changes nothing. The second test shows that one undo restores the order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dispatcher_fixture.h"
#include "editing/selection.h"
#include "editing/selection_mirror.h"

namespace pixora {
namespace {

using Mirror = test::dispatcher_fixture;

struct placed {
    int row, col, pix;  // a lamp of port 0 of the first controller
};

struct mirror_case {
    const char* name;
    std::vector<placed> select;  // cells picked into the selection
    mirror_axis axis;
    mirror_result result;
    std::vector<placed> after;  // where those lamps are afterwards
};

// The layout of every case: row 0 columns 0..3 wired as slots 0..3, row 1
// columns 0..1 as slots 4..5.
TEST_F(Mirror, FlipsTheSelectionInPlaceKeepingAddresses) {
    // In the refused case, the box of (0, 0) and (1, 1) spans columns 0 to 1. Flipping (0, 0)
    // would put it on (0, 1), which holds unselected slot 1, so nothing moves.
    const mirror_case cases[] = {
        {"a row left-right",
         {{0, 0, 0}, {0, 1, 1}, {0, 2, 2}, {0, 3, 3}},
         mirror_axis::left_right,
         mirror_result::mirrored,
         {{0, 3, 0}, {0, 2, 1}, {0, 1, 2}, {0, 0, 3}}},
        {"a column pair top-bottom",
         {{0, 0, 0}, {1, 0, 4}},
         mirror_axis::top_bottom,
         mirror_result::mirrored,
         {{1, 0, 0}, {0, 0, 4}}},
        {"within the box, not the grid",
         {{0, 2, 2}, {0, 3, 3}},
         mirror_axis::left_right,
         mirror_result::mirrored,
         {{0, 3, 2}, {0, 2, 3}}},
        {"a mirrored cell holds a lamp outside the selection",
         {{0, 0, 0}, {1, 1, 5}},
         mirror_axis::left_right,
         mirror_result::cell_taken,
         {{0, 0, 0}, {1, 1, 5}}},
        {"nothing selected", {}, mirror_axis::left_right, mirror_result::nothing_selected, {}},
    };
    int run = 0;
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        open_project("mirror" + std::to_string(run++));
        span(0, 0, 1, 4);
        span(1, 0, 2, 2);
        for (const auto& p : t.select) {
            // Guards the setup: each listed cell must hold the expected slot before it is
            // selected.
            ASSERT_EQ(cell(p.row, p.col).t_array_num.pix, p.pix);
            select_lamp(*ws, p.row, p.col);
        }
        // The newest history state is read before mirroring, so the check below can count what
        // mirror adds.
        const int states = ws->history().newest();
        const argb first_colour = cell(0, 0).dotcolor;

        EXPECT_EQ(d->mirror(t.axis), t.result);

        const bool changed = t.result == mirror_result::mirrored;
        EXPECT_EQ(ws->history().newest(), states + (changed ? 1 : 0)) << "one undo step or none";
        EXPECT_EQ(wired(), 6);
        for (const auto& p : t.after) {
            const auto& c = cell(p.row, p.col);
            EXPECT_EQ(c.t_array_num, (lamp_address{1, 0, p.pix})) << p.row << "," << p.col;
            EXPECT_TRUE(c.sel_bool) << "still selected";
            EXPECT_EQ(ws->TController()[0]->get_item(0, p.pix).dot_true,
                      (mouse_infoClass{p.row, p.col}));
        }
        if (changed) {
            const auto& first = t.after.front();
            if (first.pix == 0) {
                EXPECT_EQ(cell(first.row, first.col).dotcolor, first_colour) << "colour kept";
            }
            // Stored: a new run of the program reads the mirrored layout,
            // and one undo brings the old one back.
            reopen();
            for (const auto& p : t.after) {
                EXPECT_EQ(cell(p.row, p.col).t_array_num, (lamp_address{1, 0, p.pix}));
            }
        }
        // Releasing both objects before the next case lets it open its own project cleanly.
        d.reset();
        ws.reset();
    }
}

TEST_F(Mirror, OneUndoBringsTheLayoutBack) {
    open_project("mirror_undo");
    span(0, 0, 1, 4);
    set_select_cir(*ws, cell_block{0, 0, 1, 4});
    ASSERT_EQ(d->mirror(mirror_axis::left_right), mirror_result::mirrored);
    // After the flip, slot 0 sits at column 3; undo must bring every column back to its own slot.
    ASSERT_EQ(cell(0, 3).t_array_num.pix, 0);
    d->undo();
    for (int col = 0; col < 4; ++col) {
        EXPECT_EQ(cell(0, col).t_array_num, (lamp_address{1, 0, col}));
    }
}

}  // namespace
}  // namespace pixora
