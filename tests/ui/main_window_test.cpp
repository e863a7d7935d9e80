// First: this header names a field "slots", which Qt's headers turn into a
// keyword macro.
#include "output/output_settings.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <fstream>

#include "frames/frame_paths.h"
#include "main_window_fixture.h"
#include "output/dmx_receiver.h"
#include "ui/animation/animation_page.h"
#include "ui/output/output_page.h"

namespace pixora {
namespace {

using MainWindow = test::main_window_fixture;
using test::u8s;

// The main window alone, before any project: its start window, the hover step of its buttons, and
// exit.
TEST_F(MainWindow, StartWindowComesUpOnFirstShowAndItsExitClosesTheProgram) {
    w = std::make_unique<ui::main_window>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Pixora"));
    QStringList texts;
    // The handler is set up before show(), because the start window is modal and runs its own
    // event loop once the main window is shown.
    test::on_next_modal([&](QWidget* start) {
        auto* f8 = qobject_cast<ui::start_screen*>(start);
        ASSERT_NE(f8, nullptr);
        EXPECT_EQ(f8->windowTitle(), QStringLiteral("Start"));
        texts << f8->new_button()->text() << f8->open_button()->text() << f8->exit_button()->text();
        // A button steps one pixel right and down under the pointer, and back.
        QToolButton* b = f8->open_button();
        const QPoint home = b->pos();
        // Enter and Leave are sent straight to the button, so the test doesn't depend on where the
        // real pointer is.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(b, &enter);
        EXPECT_EQ(b->pos(), home + QPoint(1, 1));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(b, &leave);
        EXPECT_EQ(b->pos(), home);
        QTest::mouseClick(f8->exit_button(), Qt::LeftButton);
    });
    w->show();
    // Exit on the start window hides the main window, and no project is left open.
    ASSERT_TRUE(test::wait_until([&] { return !w->isVisible(); }));
    EXPECT_EQ(texts, (QStringList{u8s("新建"), u8s("打开"), u8s("退出")}));
    EXPECT_FALSE(ws().has_project());
}

TEST_F(MainWindow, NewProjectFromTheStartWindowCreatesTheProjectAndItsTree) {
    // QK-SD-4 gives four ports, so the tree lists the controller and four empty ports; 512 points
    // are chosen, yet the port box shows 1024.
    start_with_project("hall", {12, 16, QStringLiteral("QK-SD-4"), 512});
    EXPECT_TRUE(std::filesystem::exists(project_file("hall")));
    // A new project gets its own folder holding the project file and a "dat" folder.
    EXPECT_TRUE(std::filesystem::is_directory(projects / "hall" / "dat"));
    EXPECT_EQ(tree_texts(), (QStringList{u8s("QK-SD-4[1]"), u8s("端口1:0点"), u8s("端口2:0点"),
                                         u8s("端口3:0点"), u8s("端口4:0点")}));
    EXPECT_EQ(w->tree()->port_points()->value(), 1024) << "the model's maximum per port";
    EXPECT_EQ(ws().grid().rows(), 12);
    EXPECT_EQ(ws().grid().cols(), 16);
    EXPECT_EQ(w->current_page(), ui::main_window::design_tab);
    // The empty lamp positions are drawn white inside the grey frame.
    EXPECT_EQ(pixel(at(0, 0)), make_argb(255, 255, 255));
    // Any message shown while the project was created is printed if this fails.
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('|').toStdString();
}

// The page selector has three buttons; they are clicked in the order 2, 1, 0, so every click moves
// away from the page shown before.
TEST_F(MainWindow, PageSelectorSwitchesToolbarAndPage) {
    start_without_project();
    QButtonGroup* sel = w->page_selector();
    ASSERT_EQ(sel->buttons().size(), 3);
    EXPECT_EQ(sel->button(0)->text(), u8s("设计"));
    EXPECT_EQ(sel->button(1)->text(), u8s("动画"));
    EXPECT_EQ(sel->button(2)->text(), u8s("输出"));
    for (int page : {2, 1, 0}) {
        QTest::mouseClick(sel->button(page), Qt::LeftButton);
        EXPECT_EQ(w->current_page(), page);
        // The toolbar's stacked index follows the page, so each page shows its own buttons.
        EXPECT_EQ(w->toolbar()->currentIndex(), page);
    }
}

TEST_F(MainWindow, TheOtherPagesButtonsAreWiredOrShownDisabled) {
    start_with_project("pages");
    // The animation page's buttons are checked with a project open.
    QTest::mouseClick(w->page_selector()->button(ui::main_window::animation_tab), Qt::LeftButton);
    using ui::tool_button;
    for (const tool_button wired :
         {tool_button::animation_system, tool_button::show_all, tool_button::delete_frames,
          tool_button::multiply_frames, tool_button::video, tool_button::screen,
          tool_button::effect, tool_button::text}) {
        EXPECT_TRUE(tool(wired)->isEnabled()) << int(wired);
    }
    for (const tool_button idle : {tool_button::frames_copy, tool_button::frames_cut,
                                   tool_button::frames_paste, tool_button::area}) {
        EXPECT_FALSE(tool(idle)->isEnabled()) << int(idle);
    }
    // The output page: DXF export, SD files, and live output's play and stop.
    for (const tool_button output :
         {tool_button::export_cad, tool_button::sd_card, tool_button::play, tool_button::stop}) {
        EXPECT_TRUE(tool(output)->isEnabled()) << int(output);
    }
}

TEST_F(MainWindow, PlayOnTheOutputPageStreamsUntilAnotherProjectOpens) {
    start_with_project("live");
    wire_block("S型横向", 0, 0, 0, 3);
    const auto frames = frame_file_path(ws().p_savepath());
    std::filesystem::create_directories(frames.parent_path());
    // 12 * 16 * 4 * 2 = 1536 bytes of 0x40, sized from the 12 by 16 grid.
    std::ofstream(frames, std::ios::binary) << std::string(12 * 16 * 4 * 2, '\x40');
    ws().counters() = {2, 2, 0, 2};
    test::loopback_receiver receiver;
    output_settings s;
    s.targets = {receiver.target()};
    // The receiver's address is stored before play is pressed, so play sends to it.
    store_output_settings(ws().project_db(), s);
    QTest::mouseClick(w->page_selector()->button(ui::main_window::output_tab), Qt::LeftButton);
    press_tool(ui::tool_button::play);
    EXPECT_TRUE(w->output()->live_output()->playing());
    QTest::qWait(60);
    // Opening the same project file again is enough to stop the stream.
    w->open_project(QString::fromStdString(ws().p_save_filename().string()));
    EXPECT_FALSE(w->output()->live_output()->playing());
    // The wait lets the blackout packet reach the receiver before the last packet is read.
    QTest::qWait(30);
    const auto got = receiver.received();
    ASSERT_FALSE(got.empty());
    const auto last = test::parse_e131(got.back().bytes);
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->terminated);  // after the blackout
}

TEST_F(MainWindow, EachMediaFileReachesItsSourceWindow) {
    start_with_project("media");
    QTest::mouseClick(w->page_selector()->button(ui::main_window::animation_tab), Qt::LeftButton);
    // Files that cannot be read: each source window names the file in its
    // own message and stays closed.
    const std::pair<const char*, const char*> files[] = {{"show.swf", "Flash"},
                                                         {"clip.mp4", "clip.mp4"}};
    // Each file holds plain text, so neither source window can read it; each must give exactly one
    // message that names it.
    for (const auto& [name, said] : files) {
        std::ofstream(projects / name) << "not a movie";
        prompts.messages.clear();
        // The queued answer is used by the next open-file dialog, the one the video tool brings
        // up.
        prompts.open_answers.push_back(QString::fromStdString((projects / name).string()));
        press_tool(ui::tool_button::video);
        ASSERT_EQ(prompts.messages.size(), 1) << name;
        EXPECT_TRUE(prompts.messages.front().contains(QString::fromUtf8(said)))
            << prompts.messages.front().toStdString();
    }
    // The capture window is found by its title among the visible top-level windows; if there are
    // several, the last one wins.
    press_tool(ui::tool_button::screen);
    QWidget* capture = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->windowTitle() == QStringLiteral("ScreenCapture")) {
            capture = top;
        }
    }
    ASSERT_NE(capture, nullptr) << "\"截屏\" shows the screen-capture window";
    capture->close();
}

TEST_F(MainWindow, ToolbarButtonsCarryIconsAndCaptionsAndStayPressable) {
    start_without_project();
    // Every button of the design page, each with an object name for the
    // language tables.
    for (int id = 0; id <= int(ui::tool_button::about); ++id) {
        QToolButton* b = tool(ui::tool_button(id));
        ASSERT_NE(b, nullptr) << id;
        EXPECT_TRUE(b->isCheckable()) << id;
        EXPECT_FALSE(b->icon().isNull()) << id;
        EXPECT_FALSE(b->text().isEmpty()) << id;
        EXPECT_FALSE(b->objectName().isEmpty()) << id;
    }
    // The cn language table applies at start-up and renames the import button.
    EXPECT_EQ(tool(ui::tool_button::import_cad)->text(), u8s("导入DXF"))
        << "the language table relabels it";
    // With no project open a layout tool says why it does nothing and does
    // not stay pressed; the tools that need no project still work.
    for (const auto id : {ui::tool_button::mirror, ui::tool_button::select, ui::tool_button::add,
                          ui::tool_button::centre, ui::tool_button::undo}) {
        // The status is cleared before each press, so the text read back is that press's own.
        w->status_label()->clear();
        press_tool(id);
        EXPECT_FALSE(tool(id)->isChecked()) << int(id);
        EXPECT_EQ(w->status_label()->text(), u8s("没有打开的工程：请先新建或打开工程")) << int(id);
        // No tool is taken up: the dispatcher stays at k_null.
        EXPECT_EQ(w->dispatcher().tool(), key_lock::k_null);
    }
    EXPECT_FALSE(w->pattern_menu()->isVisible()) << "no pattern menu without a project";
}

TEST_F(MainWindow, AboutShowsTheProductTextAndClosesAgain) {
    start_without_project();
    QString text;
    // The handler is set up before the press, because the about window is modal and blocks the
    // press until it closes.
    test::on_next_modal([&](QWidget* about) {
        text = about->findChild<QPlainTextEdit*>()->toPlainText();
        auto* close = about->findChild<QPushButton*>(QStringLiteral("Button_close"));
        EXPECT_EQ(close->text(), u8s("关闭"));
        QTest::mouseClick(close, Qt::LeftButton);
    });
    press_tool(ui::tool_button::about);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Pixora ")));
    EXPECT_TRUE(text.contains(u8s("SD 卡")));
    // The about button does not stay pressed after its window closes.
    EXPECT_FALSE(tool(ui::tool_button::about)->isChecked());
}

}  // namespace
}  // namespace pixora

namespace pixora {
namespace {

TEST_F(MainWindow, PageButtonsAreReleasedWhenTheirWindowCloses) {
    start_with_project("release");
    // Each case names a page, the button that opens a window there, and that window; the windows
    // exist before they are first shown.
    const struct {
        ui::main_window::page page;
        ui::tool_button id;
        QWidget* window;
    } cases[] = {
        {ui::main_window::output_tab, ui::tool_button::sd_card, w->output()->sd_dialog()},
        {ui::main_window::animation_tab, ui::tool_button::effect, w->animation()->effect_window()},
        {ui::main_window::animation_tab, ui::tool_button::text, w->animation()->text_window()},
    };
    for (const auto& t : cases) {
        QTest::mouseClick(w->page_selector()->button(t.page), Qt::LeftButton);
        press_tool(t.id);
        // The window may come up only after the click returns, so the test waits for it.
        ASSERT_TRUE(test::wait_until([&] { return t.window->isVisible(); })) << int(t.id);
        EXPECT_TRUE(tool(t.id)->isChecked()) << "pressed while its window is up";
        t.window->close();
        // Closing the window by itself releases the button.
        EXPECT_FALSE(tool(t.id)->isChecked()) << int(t.id);
    }
}

}  // namespace
}  // namespace pixora
