// The main window "Pixora": the three-page toolbar strip, the page selector,
// the design page with its canvas and controller tree, the animation and
// output pages, and the system and pattern menus. It owns the open project
// (through the core's workspace) and forwards every operation to the core.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

#include "project/language.h"
#include "ui/common/tool_buttons.h"

class QButtonGroup;
class QLabel;
class QMenu;
class QStackedWidget;

namespace pixora {
class canvas_dispatcher;
class workspace;
}  // namespace pixora

namespace pixora::ui {

class module_window;
class new_project_window;
class start_screen;
class about_window;
class animation_page;
class output_page;
class design_canvas;
class toolbar_strip;
class tree_panel;

class main_window : public QMainWindow {
    Q_OBJECT
  public:
    explicit main_window(QWidget* parent = nullptr);
    ~main_window() override;

    enum page { design_tab = 0, animation_tab = 1, output_tab = 2 };
    void show_page(page p);
    int current_page() const;

    workspace& project() { return *ws_; }
    canvas_dispatcher& dispatcher() { return *dispatcher_; }
    design_canvas* canvas() const { return canvas_; }
    tree_panel* tree() const { return tree_; }
    toolbar_strip* toolbar() const { return toolbar_; }
    QButtonGroup* page_selector() const { return selector_; }
    QMenu* system_menu() const { return system_menu_; }
    QMenu* language_menu() const { return language_menu_; }
    QMenu* pattern_menu() const { return pattern_menu_; }
    QLabel* status_label() const { return status_; }
    module_window* module_dialog() const { return module_; }
    new_project_window* new_project_dialog() const { return new_project_; }
    start_screen* start_window() const { return start_; }
    about_window* about() const { return about_; }
    // The animation and output pages' contents.
    animation_page* animation() const { return anim_; }
    output_page* output() const { return out_; }

    // Applies the main window's language table.
    void apply_language();

    // System menu.
    void menu_new();
    void menu_open();
    void menu_save();
    void menu_close();
    void choose_language(language l);
    // Opens a project file; on failure the previous project is reopened.
    void open_project(const QString& file);

    // Design page.
    void press_key_sta();
    void re_tree();
    // Marks in the tree the port the next wired lamp goes to.
    void mark_next_lamp_port();
    void import_dxf();
    void export_dxf();

  signals:
    // A project was created, opened or replaced by a DXF import.
    void project_changed();
    void language_changed();
    void page_changed(int page);

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    QWidget* build_selector();
    QWidget* build_design_page();
    QWidget* build_dark_page(const char* name);
    void build_menus();
    void build_language_menu();
    void build_shortcuts();
    void click(tool_button id);
    void delete_key();
    void mirror();
    // With no project open a layout tool says so in the status bar; true then.
    bool refuse_without_project();
    void connect_design_tools();
    void connect_canvas_and_tree();
    void connect_other_pages();
    void connect_windows();
    void prepare_program_files();
    void load_language();
    void show_start_window();
    void after_project_loaded();
    void popup_system_menu(QWidget* button);
    void refresh();
    // Runs a design command, shows a failure, and brings the canvas, the
    // toolbar and the status text up to date.
    void command(const std::function<void()>& f);

    std::unique_ptr<workspace> ws_;
    std::unique_ptr<canvas_dispatcher> dispatcher_;
    bool design_texts_ = false;  // the settings named no known language
    bool first_show_done_ = false;
    QStringList start_messages_;  // shown before the start window

    toolbar_strip* toolbar_ = nullptr;
    QButtonGroup* selector_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    design_canvas* canvas_ = nullptr;
    tree_panel* tree_ = nullptr;
    QLabel* status_ = nullptr;
    animation_page* anim_ = nullptr;
    output_page* out_ = nullptr;
    QMenu* system_menu_ = nullptr;
    QMenu* language_menu_ = nullptr;
    QMenu* pattern_menu_ = nullptr;
    module_window* module_ = nullptr;
    new_project_window* new_project_ = nullptr;
    start_screen* start_ = nullptr;
    about_window* about_ = nullptr;
};

}  // namespace pixora::ui
