// The main window's menus, languages and the project's new/open/save/close.
#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <filesystem>

#include "editing/canvas_dispatcher.h"
#include "editing/workspace.h"
#include "ui/animation/animation_page.h"
#include "ui/common/guard.h"
#include "ui/common/language_tables.h"
#include "ui/design/design_canvas.h"
#include "ui/design/main_window.h"
#include "ui/design/module_window.h"
#include "ui/design/new_project_window.h"
#include "ui/design/start_screen.h"
#include "ui/design/toolbar_strip.h"
#include "ui/design/tree_panel.h"

namespace pixora::ui {

namespace {

// The object name set here is what apply_language looks up with findChild to check the current
// language entry.
QAction* named_action(QMenu* menu, const char* name, const char* text) {
    QAction* a = menu->addAction(QString::fromUtf8(text));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

}  // namespace

void main_window::build_menus() {
    system_menu_ = new QMenu(this);
    system_menu_->setObjectName(QStringLiteral("PopupMenu1"));
    connect(named_action(system_menu_, "mi_new", "新建"), &QAction::triggered, this,
            &main_window::menu_new);
    connect(named_action(system_menu_, "mi_open", "打开"), &QAction::triggered, this,
            &main_window::menu_open);
    // Built at this point so the language submenu sits between the open and save items.
    build_language_menu();
    connect(named_action(system_menu_, "mi_save", "保存"), &QAction::triggered, this,
            &main_window::menu_save);
    connect(named_action(system_menu_, "mi_close", "关闭"), &QAction::triggered, this,
            &main_window::menu_close);

    pattern_menu_ = new QMenu(this);
    pattern_menu_->setObjectName(QStringLiteral("PopupMenu2"));
    const char* names[] = {"MenuItem2", "MenuItem3", "MenuItem4", "MenuItem5"};
    const char* texts[] = {"S型横向", "S型纵向", "Z型横向", "Z型纵向"};
    // Menu positions 0 to 3 become pattern numbers 1 to 4; for example the third item calls
    // choose_pattern(3).
    for (int k = 0; k < 4; ++k) {
        connect(named_action(pattern_menu_, names[k], texts[k]), &QAction::triggered, this,
                [this, k] { command([&] { dispatcher_->choose_pattern(k + 1); }); });
    }
}

void main_window::build_language_menu() {
    language_menu_ = system_menu_->addMenu(QStringLiteral("语言"));
    language_menu_->setObjectName(QStringLiteral("mi_lang"));
    auto* group = new QActionGroup(language_menu_);
    // Exclusive: checking one language unchecks the other two.
    group->setExclusive(true);
    const struct {
        const char* name;
        const char* text;
        language l;
    } items[] = {{"mi_cn", "中文", language::cn},
                 {"mi_en", "English", language::en},
                 {"mi_big", "繁體", language::big}};
    for (const auto& item : items) {
        QAction* a = named_action(language_menu_, item.name, item.text);
        a->setCheckable(true);
        group->addAction(a);
        const language l = item.l;
        connect(a, &QAction::triggered, this, [this, l] { choose_language(l); });
    }
}

void main_window::popup_system_menu(QWidget* button) {
    // popup does not block, so the buttons are brought up to date right after the menu opens.
    system_menu_->popup(button->mapToGlobal(QPoint(0, 60)));
    press_key_sta();
}

void main_window::choose_language(language l) {
    // The language is used even when storing it fails.
    guarded(this, [&] { ws_->set_language(l); });
    ws_->use_language(l);
    // A chosen language ends the use of the design texts, so apply_language applies the table from
    // now on.
    design_texts_ = false;
    apply_language();
    re_tree();  // its port entries are in the interface language
    module_->set_language(l);
    emit language_changed();
}

void main_window::connect_windows() {
    connect(new_project_, &new_project_window::project_created, this,
            &main_window::after_project_loaded);
    connect(module_, &module_window::confirmed, this,
            [this](const module_settings& s) { command([&] { dispatcher_->confirm_module(s); }); });
    connect(start_, &start_screen::new_clicked, this, [this] {
        menu_new();
        // The menu action runs before the start screen is accepted.
        start_->accept();
    });
    connect(start_, &start_screen::open_clicked, this, [this] {
        menu_open();
        start_->accept();
    });
    connect(start_, &start_screen::exit_clicked, this, [this] {
        // The start screen is closed first, then the main window, which saves through closeEvent.
        start_->reject();
        close();
    });
}

// The open project is saved first; when the dialog is cancelled it stays open.
void main_window::menu_new() {
    // Any tool in progress is cancelled and the sources stopped before the save, so neither works
    // on a project being replaced.
    dispatcher_->cancel();
    anim_->stop_sources();
    guarded(this, [&] { ws_->exit_save(); });
    // The new project shows through new_project_window::project_created, connected to
    // after_project_loaded; cancelling leaves the saved project open.
    new_project_->exec();
    refresh();
}

void main_window::menu_open() {
    // The dialog starts where the last project is: the open one, else the
    // last one created.
    std::filesystem::path last = ws_->p_save_filename();
    if (last.empty()) {
        try {
            // A missing or unreadable setting leaves last empty, and the dialog keeps its previous
            // folder.
            last = ws_->settings().get_filed("config", "p_save_path");
        } catch (const std::exception&) {
            // Unreadable settings only cost the starting folder.
        }
    }
    if (!last.empty()) {
        // Only the folder is used, for example a last project of "D:/shows/a.cc" starts the dialog
        // in "D:/shows".
        current_prompts().open_folder = QString::fromStdString(last.parent_path().string());
    }
    const QString file =
        current_prompts().open_file(this, QStringLiteral("Open"), QStringLiteral("*.cc (*.cc)"));
    if (!file.isEmpty()) {
        open_project(file);
    }
}

void main_window::open_project(const QString& file) {
    dispatcher_->cancel();
    anim_->stop_sources();
    guarded(this, [&] { ws_->exit_save(); });
    const workspace::project_switch outcome = ws_->switch_project(file.toStdString());
    // Both failures are shown, each in its own guarded call; the views are reloaded whichever
    // project ended up open.
    for (const std::exception_ptr& failure : {outcome.failure, outcome.reopen_failure}) {
        if (failure) {
            guarded(this, [&] { std::rethrow_exception(failure); });
        }
    }
    after_project_loaded();
    const std::string found =
        frames_check_message(ws_->frames_on_open(), ws_->counters(), ws_->ui_language());
    // The frame check message appears only when the requested file itself opened.
    if (outcome.opened() && !found.empty()) {
        current_prompts().inform(this, windowTitle(), QString::fromStdString(found));
    }
}

void main_window::menu_save() {
    static const tr_text saved{"已保存 {}", "Saved {}", "已儲存 {}"};
    static const tr_text no_project{"没有打开的工程", "No project is open", "沒有打開的工程"};
    static const tr_text read_only{
        "工程只读, 未保存", "The project is open read-only; nothing saved", "工程唯讀, 未儲存"};
    const language l = ws_->ui_language();
    // With no project, or a read-only one, nothing is written and only the status bar says why.
    if (!ws_->has_project() || ws_->read_only()) {
        status_->setText(qs(ws_->has_project() ? read_only : no_project, l));
        return;
    }
    if (guarded(this, [&] { ws_->exit_save(); })) {
        // fill puts the saved file's path in place of the text's "{}".
        status_->setText(qs(fill(saved, l, {ws_->p_save_filename().string()})));
    }
}

void main_window::menu_close() {
    menu_save();
    // close runs even when the save was refused or failed; closeEvent then tries exit_save again
    // and asks on failure.
    close();
}

void main_window::after_project_loaded() {
    // Without a project the tree is given 1024 port points in place of the project's port_nmax.
    tree_->set_port_points(ws_->has_project() ? ws_->params().port_nmax : 1024);
    re_tree();
    show_page(design_tab);
    // The whole layout in view, however large.
    ws_->fit_design_view();
    canvas_->redraw();
    press_key_sta();
    emit project_changed();
}

}  // namespace pixora::ui
