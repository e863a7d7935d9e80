// The system menu's new, open, save and close, the start window's "打开", and
// closing the main window: what reaches the project files.
#include <fstream>

#include "main_window_fixture.h"
#include "project/project_database.h"

namespace pixora {
namespace {

using ProjectMenu = test::main_window_fixture;
using test::u8s;

// Opens the project file through project_database and reads one text value, to check what was
// written to disk.
std::string stored(const std::filesystem::path& cc, const char* table, const char* key) {
    project_database db;
    db.bind(cc);
    return db.get_text(table, key);
}

QString qpath(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

TEST_F(ProjectMenu, SaveWritesThePortCountsAndNewSavesTheOpenProjectFirst) {
    start_with_project("first", {12, 16, QStringLiteral("QK-SD-4"), 512});
    // Rows 0 to 2 and cols 0 to 5, end-exclusive, wire ten lamps into port 1, which the save
    // stores as c0p0 = 10. The later rows 3 to 4, cols 0 to 2 add two more, for 12.
    wire_block("S型横向", 0, 0, 2, 5);
    choose(w->system_menu(), u8s("保存"));
    EXPECT_EQ(stored(project_file("first"), "TController", "c0p0"), "10");
    EXPECT_EQ(stored(project_file("first"), "TController", "c0p7"), "0");
    wire_block("S型横向", 3, 0, 4, 2);
    // Registered before the menu opens the modal, the handler fills the dialog for second.cc with
    // the default choice and confirms it.
    test::on_next_modal([&](QWidget* m) {
        fill_and_confirm(qobject_cast<ui::new_project_window*>(m), qpath(projects / "second.cc"),
                         {});
    });
    choose(w->system_menu(), u8s("新建"));
    EXPECT_EQ(stored(project_file("first"), "TController", "c0p0"), "12")
        << "the open project was saved before the new one replaced it";
    EXPECT_EQ(ws().p_save_filename(), project_file("second"));
    EXPECT_EQ(wired(), 0);
}

TEST_F(ProjectMenu, OpenBringsBackTheLayoutAndTheTree) {
    start_with_project("kept", {12, 16, QStringLiteral("QK-SD-4"), 512});
    // Rows 0 to 4 and cols 0 to 3 wire 12 lamps. After reopening, (3,0) must still carry index 3
    // of port 1.
    wire_block("Z型纵向", 0, 0, 4, 3);
    test::on_next_modal([&](QWidget* m) {
        fill_and_confirm(qobject_cast<ui::new_project_window*>(m), qpath(projects / "other.cc"),
                         {});
    });
    choose(w->system_menu(), u8s("新建"));
    ASSERT_EQ(wired(), 0);
    // The queued answer picks the kept project. The open dialog starts in the folder of other, the
    // project open at that moment.
    prompts.open_answers.push_back(qpath(project_file("kept")));
    choose(w->system_menu(), u8s("打开"));
    EXPECT_EQ(prompts.filters.value(0), QStringLiteral("*.cc (*.cc)"));
    EXPECT_EQ(prompts.open_folder, qpath(projects / "other")) << "starts in the open project's";
    EXPECT_EQ(ws().p_save_filename(), project_file("kept"));
    EXPECT_EQ(wired(), 12);
    EXPECT_EQ(cell(3, 0).t_array_num, (lamp_address{1, 0, 3}));
    EXPECT_EQ(tree_texts().mid(0, 2), (QStringList{u8s("QK-SD-4[1]"), u8s("端口1:12点")}));
    EXPECT_EQ(w->tree()->port_points()->value(), 1024);
}

TEST_F(ProjectMenu, ADamagedProjectIsReportedAndTheOpenOneStays) {
    start_with_project("good");
    wire_block("S型横向", 0, 0, 1, 4);
    std::filesystem::create_directories(projects / "bad");
    { std::ofstream(projects / "bad" / "bad.cc") << "this is not a database"; }
    prompts.open_answers.push_back(qpath(projects / "bad" / "bad.cc"));
    choose(w->system_menu(), u8s("打开"));
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(ws().p_save_filename(), project_file("good"));
    EXPECT_EQ(wired(), 4);
}

TEST_F(ProjectMenu, ClosingTheWindowSavesAndTheStartWindowOpensTheProject) {
    start_with_project("closing", {12, 16, QStringLiteral("QK-SD-4"), 512});
    wire_block("S型横向", 0, 0, 1, 7);
    choose(w->system_menu(), u8s("关闭"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(stored(project_file("closing"), "TController", "c0p0"), "7");
    w.reset();

    // A fresh main window with no project shows the start window as a modal, and its open button
    // takes the queued path. open_folder is cleared first, so the value checked below comes from
    // this run.
    w = std::make_unique<ui::main_window>();
    prompts.open_folder.clear();
    prompts.open_answers.push_back(qpath(project_file("closing")));
    test::on_next_modal([](QWidget* start) {
        QTest::mouseClick(qobject_cast<ui::start_screen*>(start)->open_button(), Qt::LeftButton);
    });
    w->show();
    // Loading happens while events run, so the test waits until the project is in and the start
    // window is hidden.
    ASSERT_TRUE(
        test::wait_until([&] { return ws().has_project() && w->start_window()->isHidden(); }));
    EXPECT_EQ(wired(), 7);
    EXPECT_EQ(prompts.open_folder, qpath(projects / "closing"))
        << "with no project open, the dialog starts in the last one created";
}

}  // namespace
}  // namespace pixora
