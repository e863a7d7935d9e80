// "导入CAD" and "导出CAD": their file dialogs, messages and redraws.
// First: Qt's headers define "slots", a name this fixture uses.
#include "cad/dxf_fixture.h"

#include <QButtonGroup>
#include <QProgressDialog>
#include <QTimer>
#include <fstream>
#include <sstream>

#include "main_window_fixture.h"

namespace pixora {
namespace {

using CadButtons = test::main_window_fixture;
using test::u8s;

// Converts a path to the QString form used by both the queued dialog answers and the expected
// messages, so the two sides compare the same text.
QString qpath(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

// Reads the whole file in binary mode into one string, so the test can search the exported DXF for
// a marker.
std::string read_all(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Round trip: two blocks on ports 1 and 2 are exported from the output tab, then the same file is
// imported from the design tab. The import must rebuild both ports with their lamp counts.
TEST_F(CadButtons, ExportedLayoutImportsBackIntoTheSamePorts) {
    start_with_project("cad", {12, 16, QStringLiteral("QK-SD-4"), 512});
    wire_block("S型横向", 1, 1, 3, 6);  // ten lamps on port 1
    tree()->setCurrentItem(tree()->topLevelItem(0)->child(1));
    wire_block("Z型纵向", 6, 8, 9, 10);  // six on port 2
    const auto dxf = projects / "layout.dxf";
    // The queued answer is what the save dialog returns. The fixture records each dialog's filter
    // in prompts.filters, in call order.
    prompts.save_answers.push_back(qpath(dxf));
    QTest::mouseClick(w->page_selector()->button(ui::main_window::output_tab), Qt::LeftButton);
    press_tool(ui::tool_button::export_cad);
    EXPECT_EQ(prompts.filters.value(0), QStringLiteral("dxf (*.dxf)"));
    ASSERT_TRUE(std::filesystem::exists(dxf));
    EXPECT_NE(read_all(dxf).find("AC1009"), std::string::npos);
    // Export acts once and leaves its button unchecked.
    EXPECT_FALSE(tool(ui::tool_button::export_cad)->isChecked());
    EXPECT_EQ(prompts.messages.value(0), u8s("已导出 DXF：") + qpath(dxf)) << "says what it wrote";
    // Cleared so the import's check below sees only the messages that the import itself produced.
    prompts.messages.clear();

    QTest::mouseClick(w->page_selector()->button(ui::main_window::design_tab), Qt::LeftButton);
    prompts.open_answers.push_back(qpath(dxf));
    press_tool(ui::tool_button::import_cad);
    EXPECT_EQ(prompts.filters.value(1), QStringLiteral("AutoCAD (*.dxf)"));
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('|').toStdString();
    // 10 lamps on port 1 plus 6 on port 2 gives 16.
    EXPECT_EQ(wired(), 16);
    EXPECT_EQ(tree_texts().mid(1, 2), (QStringList{u8s("端口1:10点"), u8s("端口2:6点")}));
    // The drawing's extent is the new grid: the lamps now start at row 0.
    EXPECT_EQ(ws().grid().rows(), 8);
    // The first lamp of port 1 is now in the top-left cell, with slot 0.
    EXPECT_EQ(cell(0, 0).t_array_num, (lamp_address{1, 0, 0}));
    // Opened fitted to the view: the outline's corner is a zoomed radius off.
    const auto c = ws().design_surface().get_canvas();
    // r is the lamp radius scaled by the zoom, truncated to whole pixels. Going r left and r up
    // from the first lamp's centre reaches the corner of its magenta outline.
    const int r = static_cast<int>(c.cir_size * c.suofang);
    EXPECT_EQ(pixel({at(0, 0).x - r, at(0, 0).y - r}), make_argb(255, 0, 255)) << "redrawn";
}

// Both circles are below the size limit. The import shows two messages, the second with the
// diameter warning, and the three wired lamps stay as they were.
TEST_F(CadButtons, TooSmallCirclesWarnAndKeepTheLayout) {
    start_with_project("tiny");
    wire_block("S型横向", 0, 0, 1, 3);
    const auto dxf = projects / "tiny.dxf";
    { std::ofstream(dxf) << test::drawing(test::circle(1, 1, 0.2) + test::circle(4, 2, 0.2)); }
    prompts.open_answers.push_back(qpath(dxf));
    press_tool(ui::tool_button::import_cad);
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_TRUE(prompts.messages.value(1).contains(u8s("直径小于1.0")));
    EXPECT_EQ(wired(), 3);
}

// A CIRCLE whose coordinate is not a number gives exactly one message. A second press, answered as
// a cancel, adds no message and changes nothing.
TEST_F(CadButtons, AnUnreadableDrawingIsReportedAndCancelDoesNothing) {
    start_with_project("broken");
    wire_block("S型横向", 0, 0, 1, 3);
    const auto dxf = projects / "broken.dxf";
    { std::ofstream(dxf) << test::drawing("  0\nCIRCLE\n 10\nnot a number\n"); }
    prompts.open_answers.push_back(qpath(dxf));
    press_tool(ui::tool_button::import_cad);
    EXPECT_EQ(prompts.messages.size(), 1);
    press_tool(ui::tool_button::import_cad);  // the dialog cancelled
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(wired(), 3);
    EXPECT_FALSE(tool(ui::tool_button::import_cad)->isChecked());
}

// Imports 40,000 lamps. Each label p1..p40 names the chain that starts next to it.
TEST_F(CadButtons, ALongImportShowsItsProgress) {
    start_with_project("long", {12, 16, QStringLiteral("QK-SD-8"), 1024});
    // 40 chains of 1,000 lamps, each from its label p1 .. p40.
    std::string entities;
    // Chain r lies at y = -r: its text sits at x = 0, and 1,000 circles follow at x = 1..1000,
    // each joined to the one before by a line.
    for (int r = 0; r < 40; ++r) {
        entities += test::text(0, -r, "p" + std::to_string(r + 1));
        for (int i = 1; i <= 1000; ++i) {
            entities += test::line(i - 1, -r, i, -r) + test::circle(i, -r);
        }
    }
    const auto dxf = projects / "long.dxf";
    { std::ofstream(dxf) << test::drawing(entities); }
    bool progress_seen = false;
    // Polls every 10 ms for a visible progress dialog. A QTimer fires only while the event loop
    // runs, so progress_seen shows that the dialog appeared while the import was working.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* p = w->findChild<QProgressDialog*>(); p != nullptr && p->isVisible()) {
            progress_seen = true;
        }
    });
    watch.start(10);
    prompts.open_answers.push_back(qpath(dxf));
    press_tool(ui::tool_button::import_cad);
    EXPECT_TRUE(progress_seen);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('|').toStdString();
    EXPECT_EQ(wired(), 40000);
    EXPECT_EQ(tree()->topLevelItemCount(), 5);
}

}  // namespace
}  // namespace pixora
