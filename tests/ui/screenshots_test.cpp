// Writes a picture of every design-side window in each interface language
// (cn, en, big) to screenshots/ in the build tree, so a person can look at
// them.
#include <QAction>
#include <QMenu>
#include <QPixmap>

#include "main_window_fixture.h"
#include "ui/design/about_window.h"
#include "ui/design/module_window.h"

namespace pixora {
namespace {

// Saves widgets as design_NAME.png in dir after a short settle, and checks that each file is
// written.
class Screenshots : public test::main_window_fixture {
  protected:
    std::filesystem::path dir =
        std::filesystem::path(PIXORA_DATA_DIR).parent_path() / "screenshots";

    void save(QWidget* widget, const std::string& name) {
        test::wait_until([] { return false; }, 50);  // let layouts and paints settle
        const std::filesystem::path file = dir / ("design_" + name + ".png");
        ASSERT_TRUE(widget->grab().save(QString::fromStdString(file.string()))) << file;
        // A file of 1000 bytes or less fails the check.
        EXPECT_GT(std::filesystem::file_size(file), 1000u) << file;
    }
    void save_shown(QWidget* widget, const std::string& name) {
        widget->show();
        save(widget, name);
        widget->hide();
    }
    void save_menu(QMenu* menu, const std::string& name) {
        // Pops the menu up at (40,40) inside the main window and hides it again after the picture.
        menu->popup(w->mapToGlobal(QPoint(40, 40)));
        save(menu, name);
        menu->hide();
    }
};

TEST_F(Screenshots, EveryDesignWindowInEachLanguage) {
    std::filesystem::create_directories(dir);
    // A 24 x 40 grid with three wired blocks, then a select click at (9,3) and a move to (14,20),
    // so the pictures show the canvas after that interaction.
    start_with_project("shots", {24, 40, QStringLiteral("QK-SD-4"), 512});
    wire_block("S型横向", 1, 1, 7, 15);
    wire_block("Z型纵向", 9, 3, 20, 10);
    wire_block("S型纵向", 20, 38, 12, 25);
    press_tool(ui::tool_button::select);
    click_at(at(9, 3));
    move_to(at(14, 20));
    for (const char* lang : {"cn", "en", "big"}) {
        const std::string l = lang;
        // Each language is switched through its menu action, named mi_ plus the code.
        w->findChild<QAction*>(QString::fromLatin1("mi_" + l))->trigger();
        save(w.get(), "main_window_" + l);
        w->show_page(ui::main_window::animation_tab);
        save(w.get(), "main_window_animation_page_" + l);
        w->show_page(ui::main_window::output_tab);
        save(w.get(), "main_window_output_page_" + l);
        // Back to the design tab before the menus and dialogs are taken.
        w->show_page(ui::main_window::design_tab);
        save_menu(w->system_menu(), "system_menu_" + l);
        save_menu(w->pattern_menu(), "pattern_menu_" + l);
        save_shown(w->new_project_dialog(), "new_project_dialog_" + l);
        press_tool(ui::tool_button::module);
        // The module dialog opens through its tool button rather than save_shown, and is closed
        // afterwards.
        save(w->module_dialog(), "module_dialog_" + l);
        w->module_dialog()->close();
        // The start and about windows are given the workspace's language before each is shown.
        w->start_window()->set_language(ws().ui_language());
        save_shown(w->start_window(), "start_window_" + l);
        w->about()->set_language(ws().ui_language());
        save_shown(w->about(), "about_" + l);
    }
    // As the layout opens: fitted to the view.
    ws().fit_design_view();
    // After fitting, the canvas is redrawn so the last picture shows the fitted layout.
    canvas()->redraw();
    save(w.get(), "main_window_fitted");
}

}  // namespace
}  // namespace pixora
