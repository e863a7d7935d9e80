// The design toolbar and the canvas driven as a user drives them: the add
// tool with its pattern menu, undo and redo, copy and paste, the delete tool,
// "全选", the right click, the status text and the shortcuts.
#include <QLabel>
#include <QWheelEvent>
#include <fstream>
#include <iterator>

#include "main_window_fixture.h"

namespace pixora {
namespace {

using DesignTools = test::main_window_fixture;
using test::u8s;

// The add tool works in steps. Pressing it opens the pattern menu. Choosing a pattern arms it. One
// click sets a corner of the block, and a second click sets the opposite corner.
TEST_F(DesignTools, TwoClicksOfTheSRowsToolWireABlock) {
    start_with_project("wire");
    press_tool(ui::tool_button::add);
    EXPECT_FALSE(tool(ui::tool_button::add)->isChecked()) << "released while the menu is open";
    test::main_window_fixture::choose(w->pattern_menu(), u8s("S型横向"));
    EXPECT_TRUE(tool(ui::tool_button::add)->isChecked());
    // From boundary(1,2) to boundary(4,6) covers rows 1..3 and columns 2..5: 3 × 4 = 12 lamps,
    // which matches "3行4列".
    click_at(boundary(1, 2));
    move_to(boundary(4, 6));
    QLabel* txt1 = canvas()->size_text();
    EXPECT_TRUE(txt1->isVisible());
    EXPECT_EQ(txt1->text(), u8s("3行4列"));
    EXPECT_EQ(canvas()->overlay_image().pixel(boundary(1, 2).x, boundary(1, 2).y),
              make_argb(128, 255, 128))
        << "the rubber band on the overlay";
    click_at(boundary(4, 6));
    EXPECT_FALSE(txt1->isVisible());
    EXPECT_EQ(wired(), 12);
    // Top row left to right, second row back, third row again left to right.
    EXPECT_EQ(cell(1, 2).t_array_num, (lamp_address{1, 0, 0}));
    EXPECT_EQ(cell(1, 5).t_array_num, (lamp_address{1, 0, 3}));
    EXPECT_EQ(cell(2, 5).t_array_num, (lamp_address{1, 0, 4}));
    EXPECT_EQ(cell(3, 5).t_array_num, (lamp_address{1, 0, 11}));
    EXPECT_EQ(tree_texts(), (QStringList{u8s("QK-SD-1[1]"), u8s("端口1:12点")}));
    // The first lamp is drawn magenta, the others in the port's colour.
    const point_i first = at(1, 2);
    // The pixel two left and two up from a lamp's centre lies inside the drawn lamp, so it shows
    // that lamp's colour.
    EXPECT_EQ(pixel({first.x - 2, first.y - 2}), make_argb(255, 0, 255));
    const point_i second = at(1, 3);
    EXPECT_EQ(pixel({second.x - 2, second.y - 2}), make_argb(255, 0, 0));
    EXPECT_TRUE(tool(ui::tool_button::add)->isChecked()) << "the tool stays armed";
    // Wiring a block writes the grid file into the project's tcontroller_list folder.
    EXPECT_TRUE(
        std::filesystem::exists(projects / "wire" / "tcontroller_list" / "contorller_list.bin"));
}

// The same 12-lamp block as the two-click test, made by pressing, dragging and releasing instead.
TEST_F(DesignTools, ADragAndReleaseWiresABlock) {
    start_with_project("drag");
    press_tool(ui::tool_button::add);
    choose(w->pattern_menu(), u8s("S型横向"));
    move_to(boundary(1, 2));
    QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, qp(boundary(1, 2)));
    move_to(boundary(4, 6));
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, qp(boundary(4, 6)));
    EXPECT_EQ(wired(), 12);
    EXPECT_EQ(tree_texts().value(1), u8s("端口1:12点"));
}

// A right click after the first corner drops the band and disarms the add tool. The later left
// click therefore wires nothing.
TEST_F(DesignTools, RightClickCancelsABlockAndReleasesTheToolbar) {
    start_with_project("cancel");
    press_tool(ui::tool_button::add);
    choose(w->pattern_menu(), u8s("Z型纵向"));
    click_at(boundary(0, 0));
    move_to(boundary(3, 3));
    click_at(boundary(3, 3), Qt::RightButton);
    EXPECT_FALSE(tool(ui::tool_button::add)->isChecked());
    EXPECT_FALSE(canvas()->size_text()->isVisible());
    click_at(boundary(3, 3));
    EXPECT_EQ(wired(), 0);
}

// Three edits of four lamps each, one pair of rows per edit. Two undos go back to the first edit.
// One redo brings back rows 2–3 but not row 4.
TEST_F(DesignTools, UndoAndRedoStepThroughTheEdits) {
    start_with_project("undo");
    wire_block("S型横向", 0, 0, 1, 4);
    wire_block("S型横向", 2, 0, 3, 4);
    wire_block("S型横向", 4, 0, 5, 4);
    ASSERT_EQ(wired(), 12);
    press_tool(ui::tool_button::undo);
    press_tool(ui::tool_button::undo);
    EXPECT_EQ(wired(), 4) << "the state after the first edit";
    EXPECT_EQ(tree_texts().value(1), u8s("端口1:4点"));
    EXPECT_FALSE(tool(ui::tool_button::undo)->isChecked()) << "undo does not stay pressed";
    press_tool(ui::tool_button::redo);
    EXPECT_EQ(wired(), 8);
    EXPECT_TRUE(cell(2, 3).has_cir);
    EXPECT_FALSE(cell(4, 0).has_cir);
}

// The band from boundary(0,0) to boundary(3,5) covers rows 0..2 and columns 0..4. That contains
// the three lamps at row 1, columns 1..3.
TEST_F(DesignTools, CopyAndPasteRepeatTheShapeWithNewLamps) {
    start_with_project("copy");
    wire_block("S型横向", 1, 1, 2, 4);  // three lamps in row 1
    press_tool(ui::tool_button::select);
    EXPECT_TRUE(tool(ui::tool_button::select)->isChecked());
    click_at(boundary(0, 0));  // a band from the top-left corner ...
    move_to(boundary(3, 5));
    click_at(boundary(3, 5));  // ... over the three lamps
    ASSERT_EQ(ws().Select_dot()[0]->get_port_count(0), 3) << "all three selected";
    press_tool(ui::tool_button::copy);
    // Copying releases the select tool.
    EXPECT_FALSE(tool(ui::tool_button::select)->isChecked());
    // The paste continues port 1, so the copied lamps get new slots 3..5. They run from column 5
    // to column 7 of row 6.
    press_tool(ui::tool_button::paste);
    move_to(at(6, 5));
    click_at(at(6, 5));
    EXPECT_EQ(wired(), 6);
    EXPECT_EQ(cell(6, 5).t_array_num, (lamp_address{1, 0, 3}));
    EXPECT_EQ(cell(6, 7).t_array_num, (lamp_address{1, 0, 5}));
    EXPECT_EQ(tree_texts().value(1), u8s("端口1:6点"));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(DesignTools, APasteOffTheGridSaysWhyAndStoresNothing) {
    start_with_project("offgrid");
    wire_block("S型横向", 1, 1, 2, 4);
    press_tool(ui::tool_button::select_all);
    press_tool(ui::tool_button::copy);
    // Taken after the copy, so only the paste could move the newest undo index.
    const int states = ws().history().newest();
    press_tool(ui::tool_button::paste);
    // The copied shape is three columns wide, so a paste starting at column 15 needs columns
    // 15..17.
    move_to(at(5, 15));  // the three lamps would run past the last column
    click_at(at(5, 15));
    EXPECT_EQ(wired(), 3);
    EXPECT_EQ(ws().history().newest(), states) << "a refused paste stores no undo step";
    EXPECT_TRUE(
        w->status_label()->text().endsWith(u8s("无法粘贴到这里：灯会超出网格或落在已有的灯上")))
        << w->status_label()->text().toStdString();
    // A refused paste also disarms the tool.
    EXPECT_EQ(w->dispatcher().tool(), key_lock::k_null);
}

// With nothing copied, paste shows one message and arms nothing.
TEST_F(DesignTools, PasteWithoutACopySaysNoCopy) {
    start_with_project("nocopy");
    press_tool(ui::tool_button::paste);
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("NO COPY")});
    EXPECT_EQ(w->dispatcher().tool(), key_lock::k_null);
}

// 2 rows × 5 columns = 10 lamps. One click on a lamp removes it and the later slots shift down by
// one: 9 lamps remain. The band from boundary(1,0) to boundary(2,3) covers row 1, columns 0..2,
// which removes 3 more and leaves 6.
TEST_F(DesignTools, TheDeleteToolRemovesALampOrABand) {
    start_with_project("delete");
    wire_block("S型横向", 0, 0, 2, 5);  // ten lamps
    press_tool(ui::tool_button::del);
    EXPECT_TRUE(tool(ui::tool_button::del)->isChecked());
    click_at(at(0, 1));
    EXPECT_EQ(wired(), 9);
    EXPECT_FALSE(cell(0, 1).has_cir);
    EXPECT_EQ(cell(0, 2).t_array_num, (lamp_address{1, 0, 1})) << "the port closes its gap";
    EXPECT_EQ(tree_texts().value(1), u8s("端口1:9点"));
    // The click is on empty space, so it starts a band instead of deleting a lamp.
    click_at(boundary(1, 0));  // empty space starts a band
    move_to(boundary(2, 3));
    click_at(boundary(2, 3));
    EXPECT_EQ(wired(), 6);
    EXPECT_TRUE(tool(ui::tool_button::del)->isChecked()) << "the delete tool stays armed";
}

// 3 × 3 = 9 lamps plus one row of columns 5..8, 4 lamps, gives 13. Select-all selects them all and
// arms the select tool, and the delete tool then removes the whole selection.
TEST_F(DesignTools, SelectAllThenDeleteEmptiesTheLayout) {
    start_with_project("all");
    wire_block("S型横向", 0, 0, 3, 3);
    wire_block("Z型横向", 5, 5, 6, 9);
    press_tool(ui::tool_button::select_all);
    EXPECT_EQ(ws().Select_dot()[0]->get_port_count(0), 13);
    EXPECT_TRUE(tool(ui::tool_button::select)->isChecked());
    press_tool(ui::tool_button::del);
    EXPECT_EQ(wired(), 0);
    EXPECT_EQ(tree_texts().value(1), u8s("端口1:0点"));
}

// The status text names the lamp under the pointer as row and column.
TEST_F(DesignTools, StatusTextNamesTheLampUnderThePointer) {
    start_with_project("status");
    move_to(at(3, 12));
    EXPECT_EQ(w->status_label()->text(), u8s("[3行 , 12列]"));
}

// Sends a synthetic wheel event with vertical angle delta at a widget-local point. The same point
// is mapped to global coordinates for the event.
void wheel(QWidget* canvas, point_i at, int delta) {
    const QPointF p(at.x, at.y);
    QWheelEvent e(p, canvas->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &e);
}

// One 120 notch doubles the zoom, and the status shows that the pointer is still over the same
// lamp. Three -40 steps add up to -120, one notch back down to 1.0.
TEST_F(DesignTools, TheWheelZoomsAboutThePointerAndSmallStepsAddUp) {
    start_with_project("zoom");
    const auto zoom = [&] { return ws().design_surface().get_canvas().suofang; };
    move_to(at(4, 6));
    wheel(canvas(), at(4, 6), 120);
    EXPECT_EQ(zoom(), 2.0);
    EXPECT_EQ(w->status_label()->text(), u8s("[4行 , 6列]"));
    for (int k = 0; k < 3; ++k) {
        wheel(canvas(), at(4, 6), -40);  // a fine-grained wheel: three steps make a notch
    }
    EXPECT_EQ(zoom(), 1.0);
    wheel(canvas(), at(4, 6), -40);
    EXPECT_EQ(zoom(), 1.0) << "a third of a notch is not a step";
}

TEST_F(DesignTools, ShortcutsReachTheSameCommands) {
    start_with_project("keys");
    wire_block("S型横向", 0, 0, 1, 3);
    wire_block("S型横向", 2, 0, 3, 3);
    // The offscreen platform has no window manager to hand the activation
    // back to the main window after the start dialogs closed.
    QApplication::setActiveWindow(w.get());
    ASSERT_EQ(QApplication::activeWindow(), w.get());
    // Two blocks of three lamps each: undo leaves 3, and redo brings back 6.
    QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(wired(), 3) << "Ctrl+Z undoes";
    QTest::keyClick(w.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(wired(), 6) << "Ctrl+Y redoes";
    press_tool(ui::tool_button::select_all);
    QTest::keyClick(w.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(w->dispatcher().tool(), key_lock::k_copy) << "Ctrl+C copies";
    QTest::keyClick(w.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->dispatcher().tool(), key_lock::k_pase) << "Ctrl+V arms the paste";
    QTest::keyClick(w.get(), Qt::Key_Escape);
    // Escape returns the dispatcher to k_null, the same as a right click.
    EXPECT_EQ(w->dispatcher().tool(), key_lock::k_null) << "Escape cancels as a right click";
    QTest::keyClick(w.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(tool(ui::tool_button::select)->isChecked()) << "Ctrl+A selects all";
    QTest::keyClick(w.get(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(wired(), 0) << "Ctrl+X cuts";
}

// The band from boundary(0,0) to boundary(2,2) covers rows 0..1, columns 0..1: four of the eight
// lamps. The Delete key deletes them once and arms no tool, so the next click leaves every lamp in
// place.
TEST_F(DesignTools, TheDeleteKeyDeletesTheSelectionOnceAndArmsNothing) {
    start_with_project("delkey");
    wire_block("S型横向", 0, 0, 2, 4);  // eight lamps
    QApplication::setActiveWindow(w.get());
    press_tool(ui::tool_button::select);
    click_at(boundary(0, 0));
    click_at(boundary(2, 2));  // the first two lamps of both rows
    QTest::keyClick(w.get(), Qt::Key_Delete);
    EXPECT_EQ(wired(), 4);
    EXPECT_EQ(w->dispatcher().tool(), key_lock::k_null);
    EXPECT_FALSE(tool(ui::tool_button::del)->isChecked());
    click_at(at(0, 3));
    EXPECT_EQ(wired(), 4) << "the next click deletes nothing";
    QTest::keyClick(w.get(), Qt::Key_Delete);
    EXPECT_EQ(w->status_label()->text(), u8s("没有选中的灯")) << "an empty selection is told";
    EXPECT_EQ(w->dispatcher().tool(), key_lock::k_null);
    // In the port-points box the key edits the number.
    QSpinBox* box = w->tree()->port_points();
    // With the spin box focused and its text selected, Delete edits the box. It does not reach the
    // dispatcher.
    box->setFocus();
    box->selectAll();
    ASSERT_EQ(QApplication::focusWidget(), box);
    QTest::keyClick(w.get(), Qt::Key_Delete);
    EXPECT_EQ(w->dispatcher().tool(), key_lock::k_null) << "no tool armed from the box";
    EXPECT_EQ(box->text(), QString()) << "the key reached the box";
    EXPECT_EQ(wired(), 4);
}

TEST_F(DesignTools, CtrlSSavesAndSaysWhere) {
    start_with_project("savekey");
    // The counter lives only in memory. Ctrl+S must write it to the config table of the project
    // database and show the saved path.
    ws().counters().rgb_TotalFrames = 7;  // held in memory until a save
    QApplication::setActiveWindow(w.get());
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(w->status_label()->text(),
              u8s("已保存 ") + QString::fromStdString(project_file("savekey").string()));
    EXPECT_EQ(ws().project_db().get_text("config", "rgb_TotalFrames"), "7");
}

// Reads the whole file as bytes, so the grid file can be compared before and after the mirror.
std::string file_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 2 rows × 3 columns = 6 lamps. The plain mirror flips left to right. The shift mirror flips top
// to bottom. Each mirror adds one undo step and rewrites the grid file.
TEST_F(DesignTools, MirrorFlipsTheSelectionAsOneUndoStep) {
    start_with_project("mirror");
    wire_block("S型横向", 0, 0, 2, 3);  // row 0: slots 0..2 left to right, row 1: 3..5 back
    const auto grid = projects / "mirror" / "tcontroller_list" / "contorller_list.bin";
    const std::string before = file_bytes(grid);
    const int states = ws().history().newest();

    // With nothing selected, the mirror is refused, the status says so, and no undo step is
    // stored.
    press_tool(ui::tool_button::mirror);
    EXPECT_EQ(w->status_label()->text(), u8s("没有选中的灯"));
    EXPECT_EQ(ws().history().newest(), states) << "a refusal stores nothing";

    press_tool(ui::tool_button::select_all);
    press_tool(ui::tool_button::mirror);
    EXPECT_FALSE(tool(ui::tool_button::mirror)->isChecked()) << "a command, not a tool";
    EXPECT_EQ(w->status_label()->text(), u8s("已镜像选中的灯"));
    EXPECT_EQ(cell(0, 2).t_array_num, (lamp_address{1, 0, 0}));
    // Left-right: slot 0 moves from column 0 to column 2, and slot 2 moves the other way. Slot 3,
    // at the end of row 1, moves from column 2 to column 0.
    EXPECT_EQ(cell(0, 0).t_array_num, (lamp_address{1, 0, 2}));
    EXPECT_EQ(cell(1, 0).t_array_num, (lamp_address{1, 0, 3}));
    EXPECT_EQ(ws().history().newest(), states + 1);
    EXPECT_TRUE(file_bytes(grid) != before) << "the grid file holds the mirrored layout";

    // Shift: top-bottom.
    QTest::mouseClick(tool(ui::tool_button::mirror), Qt::LeftButton, Qt::ShiftModifier);
    // Top-bottom swaps rows 0 and 1. Slot 0 goes from (0,2) to (1,2), and slot 3 goes from (1,0)
    // to (0,0).
    EXPECT_EQ(cell(1, 2).t_array_num, (lamp_address{1, 0, 0}));
    EXPECT_EQ(cell(0, 0).t_array_num, (lamp_address{1, 0, 3}));

    press_tool(ui::tool_button::undo);
    press_tool(ui::tool_button::undo);
    EXPECT_EQ(cell(0, 0).t_array_num, (lamp_address{1, 0, 0}));
    EXPECT_EQ(cell(1, 2).t_array_num, (lamp_address{1, 0, 3})) << "two undo steps, two mirrors";
}

// The view opens fitted and centred. centred() checks that the centre of the drawn canvas equals
// the widget's centre on both axes, then returns the canvas state for further checks.
TEST_F(DesignTools, TheLayoutOpensFittedAndCentredAndAResizeCentresItAgain) {
    keep_fitted_view = true;
    start_with_project("fit", {.rows = 40, .cols = 60});
    const auto centred = [&] {
        const auto c = ws().design_surface().get_canvas();
        EXPECT_EQ(static_cast<int>(c.left_top.x) + c.can_w / 2, canvas()->width() / 2);
        EXPECT_EQ(static_cast<int>(c.left_top.y) + c.can_h / 2, canvas()->height() / 2);
        return c;
    };
    const auto c = centred();
    EXPECT_GE(c.suofang, 1.0) << "40 x 60 lamps fit the window at zoom 1";
    // The left edge, less the frame margin of two scaled radii plus the spacing, still lies inside
    // the widget.
    EXPECT_GT(c.left_top.x - (2 * c.cir_size * c.suofang + c.jiange), 0) << "the frame is in view";
    EXPECT_LT(c.left_top.x + c.can_w, canvas()->width());
    EXPECT_LT(c.left_top.y + c.can_h, canvas()->height());
    // The frame is drawn in the picture the window shows.
    EXPECT_EQ(pixel({static_cast<int>(c.left_top.x) + c.can_w,
                     static_cast<int>(c.left_top.y) + c.can_h / 2}),
              kFrameGrey);

    // Grows the window by 160 × 90, then waits until the canvas width differs from the stored
    // w_width before checking the centring again.
    w->resize(w->width() + 160, w->height() + 90);
    ASSERT_TRUE(test::wait_until([&] { return canvas()->width() != static_cast<int>(c.w_width); }));
    const auto after = centred();
    EXPECT_EQ(after.suofang, c.suofang) << "a resize keeps the zoom";
}

}  // namespace
}  // namespace pixora
