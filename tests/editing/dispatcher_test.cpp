/*
 * Drives the editing dispatcher through the fixture's simulated clicks, moves, presses, wheel
 * turns and commands, then checks the grid cells, controller ports, overlay, canvas and tool state
 * that result. Each test opens its own named project first, so no layout carries over between
 * tests. Positions from boundary() mark block or band corners between lamps, while positions from
 * at() land on a lamp. A block or band needs two clicks or a press, drag and release. Lamp
 * addresses are compared as controller, port and slot, with the controller counted from 1.
 */
#include <gtest/gtest.h>

#include "dispatcher_fixture.h"
#include "editing/controller_tree.h"
#include "editing/selection.h"

namespace pixora {
namespace {

using Dispatcher = test::dispatcher_fixture;

TEST_F(Dispatcher, TwoClicksWireABlockAndTakeASnapshot) {
    open_project("two");
    d->choose_pattern(1);
    EXPECT_EQ(d->pressed(), (pressed_buttons{true, false, false, false, false}));
    // The block runs from boundary(1, 2) to boundary(4, 6), that is rows 1 to 3 and columns 2 to
    // 5. That is 3 rows by 4 columns, which the live text reports as "3行4列" and the wiring count
    // later confirms as 12.
    click(boundary(1, 2));
    d->move(boundary(4, 6));
    EXPECT_TRUE(d->txt1().visible);
    EXPECT_EQ(d->txt1().text, "3行4列");
    // Until the second click, the first corner stays marked on the overlay in this colour.
    EXPECT_EQ(overlay.get(boundary(1, 2).x, boundary(1, 2).y), make_argb(128, 255, 128));
    click(boundary(4, 6));
    EXPECT_FALSE(d->txt1().visible);
    EXPECT_EQ(wired(), 12);
    // Pattern 1 wires row 1, columns 2 to 5, as slots 0 to 3. Slot 4 then lands at (2, 5), under
    // the end of the first row, so the next row runs back the other way.
    EXPECT_EQ(cell(1, 2).t_array_num, (lamp_address{1, 0, 0}));
    EXPECT_EQ(cell(2, 5).t_array_num, (lamp_address{1, 0, 4}));
    // Wiring the block rebuilds the controller tree once and writes the controller list file under
    // the project's save path.
    EXPECT_EQ(tree_rebuilds, 1);
    EXPECT_EQ(overlay.get(boundary(1, 2).x, boundary(1, 2).y), 0u) << "overlay cleared";
    EXPECT_TRUE(
        std::filesystem::exists(ws->p_savepath() / "tcontroller_list" / "contorller_list.bin"));
    // The first lamp's outline (magenta) is on the canvas with the frame.
    const point_i p = at(1, 2);
    EXPECT_EQ(canvas.get(p.x - 2, p.y - 2), kFirstLampColour);
    EXPECT_EQ(d->tool(), key_lock::k_add_m1) << "the tool stays armed";
}

TEST_F(Dispatcher, RightClickCancelsAndLeftClickWithoutToolDoesNothing) {
    open_project("cancel");
    // With no tool armed, a left click on a lamp wires nothing.
    click(at(2, 2));
    EXPECT_EQ(wired(), 0);
    d->choose_pattern(2);
    click(boundary(0, 0));
    d->move(boundary(3, 3));
    // A right click in the middle of a block drops the tool, releases every pattern button, hides
    // the live text and resets the auto layer type to 0. The click that follows is therefore
    // ignored, and the marked corner is gone from the overlay.
    d->press(mouse_button::right, boundary(3, 3));
    EXPECT_EQ(d->tool(), key_lock::k_null);
    EXPECT_EQ(d->pressed(), pressed_buttons{});
    EXPECT_FALSE(d->txt1().visible);
    EXPECT_EQ(ws->design_tools().get_auto_layer_type_fx(), 0);
    click(boundary(3, 3));
    EXPECT_EQ(wired(), 0);
    EXPECT_EQ(overlay.get(boundary(3, 3).x, boundary(3, 3).y), 0u);
}

TEST_F(Dispatcher, StatusTextNamesTheLampUnderThePointer) {
    open_project("status");
    d->move(at(3, 12));
    EXPECT_EQ(d->status_text(), "[3行 , 12列]");
    d->move({1, 1});
    EXPECT_EQ(d->status_text(), "[3行 , 12列]") << "outside the canvas the last lamp stays";
}

TEST_F(Dispatcher, MiddleDragPansByThePointerTravel) {
    open_project("pan");
    span(0, 0, 1, 2);
    const point_f before = origin();
    // The pan starts at (100, 100) and ends at (130, 90), so the origin moves by +30 in x and -10
    // in y. The intermediate move through (110, 95) adds nothing extra.
    d->move({100, 100});
    d->press(mouse_button::middle, {100, 100});
    d->move({110, 95});
    d->move({130, 90});
    d->release(mouse_button::middle, {130, 90});
    d->press(mouse_button::middle, {130, 90});  // the second middle press ends the pan
    EXPECT_EQ(origin(), (point_f{before.x + 30, before.y - 10}));
    const point_i p = at(0, 1);
    EXPECT_EQ(canvas.get(p.x + 2, p.y + 1), make_argb(255, 0, 0)) << "lamps drawn at the new place";
}

TEST_F(Dispatcher, WheelStaysWithinTheZoomLimits) {
    open_project("zoom");
    const auto zoom = [&] { return ws->design_surface().get_canvas().suofang; };
    d->move(at(2, 2));
    // Wheel deltas count in steps of 120, so 240 is two steps and raises suofang to 3. A delta of
    // 50 is less than one step and changes nothing.
    d->wheel(240);
    EXPECT_EQ(zoom(), 3);
    d->wheel(50);
    EXPECT_EQ(zoom(), 3) << "below one step";
    // Twelve more steps up would pass the top, so suofang stops at 11. Twenty steps down stop at
    // -1, and a further step down stays there.
    for (int i = 0; i < 12; ++i) {
        d->wheel(120);
    }
    EXPECT_EQ(zoom(), 11);
    for (int i = 0; i < 20; ++i) {
        d->wheel(-120);
    }
    EXPECT_EQ(zoom(), -1);
    d->wheel(-120);
    EXPECT_EQ(zoom(), -1);
}

TEST_F(Dispatcher, ZoomKeepsTheCellUnderThePointerAndReanchorsFromUnitMode) {
    open_project("anchor");
    d->move(at(5, 7));
    // Zooming about the pointer keeps the lamp under it, so after the move the pointer still finds
    // row 5, column 7.
    d->wheel(120);
    d->move(at(5, 7));
    EXPECT_EQ(d->m_info_e(), (mouse_infoClass{5, 7}));
    // Two steps down reach suofang 0. The next step up re-anchors on the lamp under the pointer,
    // so that lamp's centre lands exactly on the pointer.
    d->wheel(-240);  // to unit mode
    ASSERT_EQ(ws->design_surface().get_canvas().suofang, 0);
    const point_i pointer = at(5, 7);
    d->move(pointer);
    ASSERT_EQ(d->m_info_e(), (mouse_infoClass{5, 7}));
    d->wheel(120);
    EXPECT_EQ(at(5, 7), pointer) << "the lamp sits exactly under the pointer";

    d->wheel(-120);
    d->move({399, 299});  // off the grid: the middle lamp is taken
    d->wheel(120);
    EXPECT_EQ(at(5, 7), (point_i{399, 299}));  // (12 - 1) / 2 = 5, (16 - 1) / 2 = 7
}

TEST_F(Dispatcher, SelectMoveAndPickRules) {
    open_project("select");
    span(0, 0, 1, 3);
    d->select_tool();
    // With the select tool armed, a click on a lamp picks that lamp alone.
    click(at(0, 0));
    EXPECT_TRUE(cell(0, 0).sel_bool);
    click(at(0, 1));
    EXPECT_FALSE(cell(0, 0).sel_bool) << "a pick replaces the selection";
    EXPECT_TRUE(cell(0, 1).sel_bool);
    click(at(6, 6));
    EXPECT_TRUE(selection_empty(*ws)) << "empty space empties the selection";

    // The corners boundary(0, 0) and boundary(1, 3) enclose row 0, columns 0 to 2, which are
    // exactly the three lamps of span(0, 0, 1, 3).
    click(boundary(0, 0));  // band over the whole row
    click(boundary(1, 3));
    EXPECT_EQ(selection(*ws).get_port_count(0), 3);
    // Clicking a selected lamp grabs the whole selection. Dropping it at (3, 2) puts the grabbed
    // lamp (0, 1) there, and the others keep their offsets: column 0 goes to (3, 1) and column 2
    // to (3, 3). Every moved lamp keeps its address, and the slot of lamp 0 now names (3, 1).
    click(at(0, 1));  // grab
    d->move(at(3, 2));
    click(at(3, 2));
    EXPECT_EQ(cell(3, 1).t_array_num, (lamp_address{1, 0, 0}));
    EXPECT_EQ(cell(3, 3).t_array_num, (lamp_address{1, 0, 2}));
    EXPECT_FALSE(cell(0, 0).has_cir);
    EXPECT_TRUE(selection_empty(*ws));
    EXPECT_EQ(ws->TController()[0]->get_item(0, 0).dot_true, (mouse_infoClass{3, 1}));

    span(5, 0, 6, 1);  // an unselected lamp at (5, 0)
    d->select_tool();
    // The band over row 3, columns 1 to 3, selects the moved lamps again. Grabbing (3, 1) and
    // dropping at (5, 0) is an offset of +2 rows and -1 column, which puts (3, 1) on the
    // unselected lamp at (5, 0), so the whole move is refused.
    click(boundary(3, 1));
    click(boundary(4, 4));
    click(at(3, 1));
    click(at(5, 0));  // the lamp at (3, 2) would land on the unselected one at (5, 1)? no: (5,0)
    EXPECT_TRUE(cell(3, 1).has_cir) << "a move onto an unselected lamp changes nothing";
}

// "全选" takes every wired lamp, wherever it lies, and arms the select tool,
// so the next copy takes them all.
TEST_F(Dispatcher, SelectAllTakesEveryWiredLamp) {
    open_project("all");
    span(0, 0, 1, 3);
    span(5, 0, 6, 1);
    // select_all picks the three lamps of row 0 and the one at (5, 0), four in all although they
    // lie far apart, and arms the select tool.
    d->select_all();
    EXPECT_EQ(d->tool(), key_lock::k_select);
    EXPECT_EQ(selection(*ws).get_port_count(0), 4);
    EXPECT_TRUE(cell(0, 0).sel_bool);
    EXPECT_TRUE(cell(5, 0).sel_bool);
    d->copy();
    EXPECT_TRUE(d->paste());
}

TEST_F(Dispatcher, CopyPasteTwiceAndNoCopy) {
    open_project("paste");
    // With nothing selected, copy stores nothing, and paste returns false with the message "NO
    // COPY".
    d->copy();
    EXPECT_FALSE(d->paste());
    EXPECT_EQ(d->message(), "NO COPY");
    span(0, 0, 1, 3);
    d->select_tool();
    click(boundary(0, 0));
    click(boundary(1, 3));
    // Copy clears the selection and switches the tool to k_copy. Each paste then arms one
    // placement of the copied lamps.
    d->copy();
    EXPECT_TRUE(selection_empty(*ws));
    EXPECT_EQ(d->tool(), key_lock::k_copy);
    ASSERT_TRUE(d->paste());
    d->move(at(4, 4));
    // The first drop puts the three copies at row 4, columns 4 to 6, as slots 3 to 5, after the
    // three originals, and the tool returns to k_null. The same copy pastes again at (6, 0) as
    // slots 6 to 8, for 9 lamps in all.
    click(at(4, 4));
    EXPECT_EQ(d->tool(), key_lock::k_null);
    ASSERT_TRUE(d->paste());
    click(at(6, 0));
    EXPECT_EQ(wired(), 9);
    EXPECT_EQ(cell(4, 4).t_array_num, (lamp_address{1, 0, 3}));
    EXPECT_EQ(cell(4, 6).t_array_num, (lamp_address{1, 0, 5}));
    EXPECT_EQ(cell(6, 0).t_array_num, (lamp_address{1, 0, 6}));
    EXPECT_EQ(ws->TController()[0]->get_port_reality_count(0), 9);
}

TEST_F(Dispatcher, CutRenumbersThePort) {
    open_project("cut");
    span(0, 0, 1, 10);
    d->select_tool();
    click(boundary(0, 3));
    click(boundary(1, 5));  // lamps 3 and 4
    // Cut removes the lamps in columns 3 and 4 and closes the gap in the port. Columns 5 to 9 move
    // from slots 5..9 down to 3..7, which is what the loop's col - 2 checks.
    d->cut();
    EXPECT_EQ(wired(), 8);
    EXPECT_EQ(ws->TController()[0]->get_port_reality_count(0), 8);
    for (int col : {0, 1, 2, 5, 6, 7, 8, 9}) {
        const int expected = col < 3 ? col : col - 2;
        EXPECT_EQ(cell(0, col).t_array_num, (lamp_address{1, 0, expected})) << col;
    }
    ASSERT_TRUE(d->paste());
    // Pasted lamps go after the last lamp of the port, so the first one takes slot 8.
    click(at(2, 3));
    EXPECT_EQ(cell(2, 3).t_array_num, (lamp_address{1, 0, 8}));
}

TEST_F(Dispatcher, DeleteToolClickAndBand) {
    open_project("del");
    span(0, 0, 2, 4);
    // del arms the delete tool, which shows as the fifth pressed button.
    d->del();
    EXPECT_EQ(d->pressed(), (pressed_buttons{false, false, false, false, true}));
    // Deleting slot 0 shifts every later lamp of the port down one slot, so (0, 1) becomes slot 0
    // and keeps its colour.
    click(at(0, 0));
    EXPECT_EQ(wired(), 7);
    EXPECT_EQ(cell(0, 1).t_array_num, (lamp_address{1, 0, 0}));
    EXPECT_EQ(cell(0, 1).dotcolor, make_argb(255, 0, 0)) << "renumbering keeps the colour";
    // The band covers row 1, columns 0 to 3, and removes four of the remaining seven lamps. (0,
    // 3), slot 3 at first, has been slot 2 since the first deletion.
    click(boundary(1, 0));
    click(boundary(2, 4));
    EXPECT_EQ(wired(), 3);
    EXPECT_EQ(ws->TController()[0]->get_port_reality_count(0), 3);
    EXPECT_EQ(cell(0, 3).t_array_num, (lamp_address{1, 0, 2}));
}

TEST_F(Dispatcher, UndoAndRedoStepThroughStates) {
    open_project("undo");
    span(0, 0, 1, 1);
    span(1, 0, 2, 1);
    span(2, 0, 3, 1);
    // Each span is one history state. Two undos leave only the first lamp, and one redo restores
    // the second lamp but not the third.
    d->undo();
    d->undo();
    EXPECT_EQ(wired(), 1);
    d->redo();
    EXPECT_EQ(wired(), 2);
    EXPECT_TRUE(cell(1, 0).has_cir);
    EXPECT_FALSE(cell(2, 0).has_cir);
    EXPECT_EQ(ws->TController()[0]->get_port_reality_count(0), 2);
    span(5, 5, 6, 6);
    EXPECT_EQ(cell(5, 5).t_array_num, (lamp_address{1, 0, 2})) << "continues after the last lamp";
}

TEST_F(Dispatcher, ModulesWithAndWithoutTheirOwnPort) {
    open_project("module", "QK-SD-2");
    module_settings s;
    s.rows = 4;
    s.cols = 3;
    // confirm_module arms placement of a 4 by 3 module, which shows as the second pressed button.
    d->confirm_module(s);
    EXPECT_EQ(d->pressed(), (pressed_buttons{false, true, false, false, false}));
    click({1, 1});  // no lamp found under the pointer yet: nothing is placed
    EXPECT_EQ(wired(), 0);
    click(at(0, 0));
    // The default pattern fills the module row by row with alternate rows reversed; for example,
    // row 1 runs from column 2 back to column 0 as slots 3 to 5.
    const int expected[4][3] = {{0, 1, 2}, {5, 4, 3}, {6, 7, 8}, {11, 10, 9}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(cell(r, c).t_array_num.pix, expected[r][c]);
        }
    }
    click(at(0, 3));
    EXPECT_EQ(cell(0, 3).t_array_num, (lamp_address{1, 0, 12})) << "continues on the port";
    // A module of 4 rows at row 9 needs rows 9 to 12, but the default 12-row grid ends at row 11.
    click(at(9, 0));
    EXPECT_FALSE(cell(9, 0).has_cir) << "a module past the last row is refused";
    // A module at (0, 1) overlaps the first module, so the click is refused and the count stays at
    // two modules of 12.
    click(at(0, 1));
    EXPECT_EQ(wired(), 24) << "a module over wired lamps is refused";

    // With own_port set, the module starts on the next port at slot 0 instead of continuing on
    // port 0. Z by rows runs every row forward, so row 1 of a 3-column module begins at slot 3.
    s.own_port = true;
    s.check_pattern(2);  // Z by rows
    d->confirm_module(s);
    click(at(0, 6));
    EXPECT_EQ(cell(0, 6).t_array_num, (lamp_address{1, 1, 0}));
    EXPECT_EQ(cell(1, 6).t_array_num, (lamp_address{1, 1, 3}));
}

TEST_F(Dispatcher, TreeTextsChoicesAndWiringLines) {
    open_project("tree", "QK-SD-8", 12, 16);
    span(0, 0, 1, 2);
    auto tree = re_tree(*ws);
    ASSERT_EQ(tree.size(), 1u);
    // Each tree item shows the controller text, and each port line shows its lamp count; port 3 is
    // still empty.
    EXPECT_EQ(tree[0].text, "QK-SD-8[1]");
    EXPECT_EQ(tree[0].ports[0], "端口1:2点");
    EXPECT_EQ(tree[0].ports[2], "端口3:0点");
    // One segment, in the colour of the magenta first lamp.
    const point_i a = at(0, 0);
    EXPECT_EQ(canvas.get(a.x + 4, a.y), kFirstLampColour);

    // Choosing port item 2 in the tree makes the next span wire port 2 from slot 0, giving it 3
    // lamps.
    choose_port_item(*ws, 0, 2);
    span(3, 0, 4, 3);
    EXPECT_EQ(cell(3, 0).t_array_num, (lamp_address{1, 2, 0}));
    EXPECT_EQ(re_tree(*ws)[0].ports[2], "端口3:3点");
    // Choosing the controller item selects all of its lamps, 2 + 3 = 5. The fill cursor sits after
    // the last lamp of the last port that holds lamps.
    choose_controller_item(*ws, 0);
    EXPECT_EQ(ws->TController()[0]->fill_cursor(), (lamp_address{1, 2, 3}));
    EXPECT_EQ(selection(*ws).get_port_count(0), 5);

    // After a single pick the segments at the lamp vanish; after a band they are white.
    select_array_clear(*ws);
    d->select_tool();
    click(at(0, 0));
    EXPECT_EQ(canvas.get(a.x + 4, a.y), 0x00000024u);
    // A click off the grid empties the selection before the band over row 0, columns 0 to 1, is
    // drawn.
    click({399, 299});
    click(boundary(0, 0));
    click(boundary(1, 2));
    EXPECT_EQ(canvas.get(a.x + 4, a.y), make_argb(255, 255, 255));
}

}  // namespace
}  // namespace pixora

namespace pixora {
namespace {

// A large layout fitted to the view, and a band from beyond one
// corner to beyond the other spans the whole grid.
TEST_F(Dispatcher, ALargeLayoutFitsTheViewAndABandSpansItFromOutside) {
    open_project("large", "QK-SD-8", 200, 300, 1024);
    // fitting chooses suofang 0 and places the 300-column grid with its frame inside the 400 by
    // 300 surface. The checks leave 3 pixels for the frame on the left and at the top.
    ws->fit_design_view();
    d->redraw();
    const auto c = ws->design_surface().get_canvas();
    EXPECT_EQ(c.suofang, 0) << "one pixel a lamp: 300 lamps a row and the frame fit 400 pixels";
    EXPECT_GE(c.left_top.x - 3, 0);
    EXPECT_LE(c.left_top.x + c.can_w, 400);
    EXPECT_GE(c.left_top.y - 3, 0);
    EXPECT_LE(c.left_top.y + c.can_h, 300);
    // The frame is on the canvas.
    EXPECT_EQ(canvas.get(static_cast<int>(c.left_top.x) + c.can_w,
                         static_cast<int>(c.left_top.y) + c.can_h / 2),
              kFrameGrey);

    const point_i empty = at(100, 150);
    EXPECT_EQ(canvas.get(empty.x, empty.y) >> 24, 0u)
        << "an empty position is see-through, so the rubber band under it shows";

    d->choose_pattern(1);
    // Both corners lie outside the grid, yet the band covers the whole grid: 200 by 300, which is
    // 60000 lamps.
    click({1, 1});
    d->move({398, 298});
    EXPECT_EQ(d->txt1().text, "200行300列");
    click({398, 298});
    EXPECT_EQ(wired(), 200 * 300);
}

}  // namespace
}  // namespace pixora

namespace pixora {
namespace {

// Press, drag and release spans a block as two clicks do; a click where the
// press was still waits for the second click.
TEST_F(Dispatcher, ADragAndReleaseSpansABlock) {
    open_project("drag");
    d->choose_pattern(1);
    d->move(boundary(1, 2));
    // A press at one corner, a drag and a release at the other wire the block at once, exactly as
    // two clicks do.
    d->press(mouse_button::left, boundary(1, 2));
    d->move(boundary(4, 6));
    d->release(mouse_button::left, boundary(4, 6));
    EXPECT_EQ(wired(), 12);
    EXPECT_FALSE(d->txt1().visible);

    d->select_tool();
    d->move(boundary(1, 2));
    d->press(mouse_button::left, boundary(1, 2));
    d->move(boundary(2, 4));
    d->release(mouse_button::left, boundary(2, 4));
    EXPECT_EQ(selection(*ws).get_port_count(0), 2) << "a dragged band selects";

    // The right click drops the select tool before pattern 1 is chosen again.
    d->press(mouse_button::right, boundary(0, 0));
    d->choose_pattern(1);
    click(boundary(6, 0));
    EXPECT_EQ(wired(), 12) << "a click alone waits for the second";
    // The corners boundary(6, 0) and boundary(7, 3) enclose one row of three columns, so the count
    // goes from 12 to 15.
    click(boundary(7, 3));
    EXPECT_EQ(wired(), 15);
}

}  // namespace
}  // namespace pixora

namespace pixora {
namespace {

// The module outline sits on the cells a click there fills, not wherever
// the pointer is within a lamp's reach.
TEST_F(Dispatcher, TheModuleOutlineSnapsToTheCellsItWillFill) {
    open_project("snap");
    module_settings s;
    s.rows = 2;
    s.cols = 2;
    d->confirm_module(s);
    const point_i centre = at(3, 4);
    // A pointer 2 pixels right and 1 below the lamp's centre still resolves to lamp (3, 4). The
    // outline covers (3, 4) to (4, 5), the same cells the click then fills.
    d->move({centre.x + 2, centre.y + 1});  // off the lamp's centre
    ASSERT_EQ(d->m_info_e(), (mouse_infoClass{3, 4}));
    const argb white = make_argb(255, 255, 255);
    for (const auto& [r, c] : {std::pair{3, 4}, {3, 5}, {4, 4}, {4, 5}}) {
        const point_i p = at(r, c);
        EXPECT_EQ(overlay.get(p.x - 2, p.y - 2), white) << r << "," << c;
        EXPECT_EQ(overlay.get(p.x + 2, p.y + 2), white) << r << "," << c;
    }
    click({centre.x + 2, centre.y + 1});
    EXPECT_TRUE(cell(3, 4).has_cir);
    EXPECT_TRUE(cell(4, 5).has_cir);
}

}  // namespace
}  // namespace pixora
