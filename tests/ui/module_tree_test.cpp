// The module dialog and the controller tree panel driving the core.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "main_window_fixture.h"
#include "ui/design/module_window.h"

namespace pixora {
namespace {

using ModuleAndTree = test::main_window_fixture;
using test::u8s;

// The dialog's block is 2 rows by 3 columns started at corner button 2, so each click wires six
// lamps. The first click fills port 1, the second fills port 2, and a third click onto wired lamps
// is refused.
TEST_F(ModuleAndTree, TheModuleDialogArmsAToolThatStampsWiredBlocks) {
    start_with_project("module", {12, 16, QStringLiteral("QK-SD-4"), 512});
    press_tool(ui::tool_button::module);
    ui::module_window* f2 = w->module_dialog();
    ASSERT_TRUE(f2->isVisible());
    EXPECT_FALSE(f2->isModal());
    EXPECT_TRUE(f2->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(f2->rows_box()->value(), 32);
    EXPECT_EQ(f2->rows_box()->maximum(), 1000);
    EXPECT_FALSE(f2->corner_button(1)->icon().isNull());
    // Checking one pattern box clears the others.
    QTest::mouseClick(f2->pattern_box(3), Qt::LeftButton);
    EXPECT_FALSE(f2->pattern_box(1)->isChecked());
    QTest::mouseClick(f2->pattern_box(1), Qt::LeftButton);
    EXPECT_FALSE(f2->pattern_box(3)->isChecked());
    f2->rows_box()->setValue(2);
    f2->cols_box()->setValue(3);
    QTest::mouseClick(f2->corner_button(2), Qt::LeftButton);  // right-top
    // The click lands six pixels from the left edge at mid height, where the check indicator sits,
    // instead of at the widget's centre.
    QTest::mouseClick(f2->own_port_box(), Qt::LeftButton, {},
                      QPoint(6, f2->own_port_box()->height() / 2));
    ASSERT_TRUE(f2->own_port_box()->isChecked());
    QTest::mouseClick(f2->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    EXPECT_FALSE(f2->isVisible());
    EXPECT_TRUE(tool(ui::tool_button::module)->isChecked());

    // Moving the pointer places nothing yet. The overlay draws the block's outline two pixels up
    // and left of the cell point before the click stamps it.
    move_to(at(1, 1));
    const point_i ghost = at(1, 1);
    EXPECT_EQ(canvas()->overlay_image().pixel(ghost.x - 2, ghost.y - 2), make_argb(255, 255, 255))
        << "the white outline follows the pointer";
    click_at(at(1, 1));
    EXPECT_EQ(wired(), 6);
    EXPECT_EQ(cell(1, 3).t_array_num, (lamp_address{1, 0, 0})) << "wired from the right-top";
    // With three lamps per row starting at (1,3), index 3 lands on (2,1), so the second row runs
    // back from the left end where the first row stopped.
    EXPECT_EQ(cell(2, 1).t_array_num, (lamp_address{1, 0, 3}));
    click_at(at(5, 5));
    EXPECT_EQ(cell(5, 7).t_array_num, (lamp_address{1, 1, 0})) << "one port per module";
    EXPECT_EQ(tree_texts().mid(1, 2), (QStringList{u8s("端口1:6点"), u8s("端口2:6点")}));
    // The second module covers rows 5 to 6 and cols 5 to 7. A block at (5,6) would reach cols 6 to
    // 8 and overlap it, so the newest history index is taken before that click.
    const int states = ws().history().newest();
    click_at(at(5, 6));  // would cover wired lamps: nothing is placed
    EXPECT_EQ(wired(), 12);
    EXPECT_TRUE(w->status_label()->text().endsWith(u8s("模块放不下：超出网格或与已有的灯重叠")))
        << w->status_label()->text().toStdString();
    EXPECT_EQ(ws().history().newest(), states) << "a refused module stores no undo step";
}

TEST_F(ModuleAndTree, ChoosingTreeItemsSetsWhereLampsGoAndSelectsThem) {
    start_with_project("tree", {12, 16, QStringLiteral("QK-SD-4"), 512});
    // wire_block takes an end-exclusive range: rows 0 to 1 and cols 0 to 5 wire row 0, cols 0 to
    // 4, which are the five lamps of port 1.
    wire_block("S型横向", 0, 0, 1, 5);
    QTreeWidgetItem* controller = tree()->topLevelItem(0);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->childCount(), 4);
    EXPECT_TRUE(controller->flags().testFlag(Qt::ItemIsUserCheckable));
    EXPECT_TRUE(tree()->alternatingRowColors());
    // The port the next lamp goes to is shown bold, and only that one.
    const auto bold_ports = [&] {
        QStringList bold;
        for (int p = 0; p < controller->childCount(); ++p) {
            if (controller->child(p)->font(0).bold()) {
                bold << controller->child(p)->text(0);
            }
        }
        return bold;
    };
    EXPECT_EQ(bold_ports(), QStringList{u8s("端口1:5点")});
    // Choosing a port item moves the controller's fill cursor to that port's first index, and the
    // bold marker follows it.
    tree()->setCurrentItem(controller->child(2));  // the third port
    EXPECT_EQ(ws().TController()[0]->fill_cursor(), (lamp_address{1, 2, 0}));
    EXPECT_EQ(bold_ports(), QStringList{u8s("端口3:0点")});
    wire_block("S型横向", 3, 0, 4, 3);
    // The item pointer taken before the wiring is not reused; the top-level item is fetched again.
    controller = tree()->topLevelItem(0);  // rebuilt after the wiring
    EXPECT_EQ(bold_ports(), QStringList{u8s("端口3:3点")});
    // Rows 3 to 4 and cols 0 to 3 wire row 3, cols 0 to 2: three lamps that start at the cursor
    // set above.
    EXPECT_EQ(cell(3, 0).t_array_num, (lamp_address{1, 2, 0}));
    EXPECT_EQ(tree_texts().value(3), u8s("端口3:3点"));
    tree()->setCurrentItem(tree()->topLevelItem(0));
    // Choosing the controller item selects the lamps of every port, 5 + 3 = 8, among them (3,2),
    // the last lamp of the second block.
    EXPECT_EQ(ws().Select_dot()[0]->get_port_count(0), 8) << "all lamps of the controller";
    EXPECT_TRUE(cell(3, 2).sel_bool);
    tree()->setCurrentItem(tree()->topLevelItem(0)->child(0));
    EXPECT_EQ(ws().Select_dot()[0]->get_port_count(0), 5) << "the lamps of the first port";
}

}  // namespace
}  // namespace pixora
