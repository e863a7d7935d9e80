// The design page's toolbar, tree panel and shortcuts, forwarded to the core.
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "editing/canvas_dispatcher.h"
#include "editing/canvas_redraw.h"
#include "editing/controller_tree.h"
#include "editing/selection.h"
#include "editing/workspace.h"
#include "ui/common/guard.h"
#include "ui/common/language_tables.h"
#include "ui/design/about_window.h"
#include "ui/design/design_canvas.h"
#include "ui/design/main_window.h"
#include "ui/design/module_window.h"
#include "ui/design/toolbar_strip.h"
#include "ui/design/tree_panel.h"

namespace pixora::ui {

void main_window::command(const std::function<void()>& f) {
    guarded(this, f);
    refresh();
}

void main_window::refresh() {
    canvas_->refresh();
    status_->setText(QString::fromStdString(dispatcher_->status_text()));
    press_key_sta();
}

void main_window::press_key_sta() {
    for (QToolButton* b : toolbar_->design_buttons()) {
        b->setChecked(false);
    }
    const pressed_buttons p = dispatcher_->pressed();
    toolbar_->button("B_ADD_CIR")->setChecked(p.add);
    toolbar_->button("B_MK")->setChecked(p.module);
    toolbar_->button("B_SELECT")->setChecked(p.select);
    toolbar_->button("B_ZL")->setChecked(p.mirror);
    toolbar_->button("B_DEL")->setChecked(p.del);
}

void main_window::re_tree() {
    guarded(this, [&] { tree_->rebuild(pixora::re_tree(*ws_)); });
}

void main_window::connect_design_tools() {
    const auto on = [this](const char* name, auto&& f) {
        connect(toolbar_->button(name), &QToolButton::clicked, this, std::forward<decltype(f)>(f));
    };
    on("B_SYS", [this] { popup_system_menu(toolbar_->button("B_SYS")); });
    on("B_HOME", [this] { command([&] { dispatcher_->centre(); }); });
    on("B_COPY", [this] { command([&] { dispatcher_->copy(); }); });
    on("B_CUT", [this] { command([&] { dispatcher_->cut(); }); });
    on("B_PATE", [this] {
        command([&] {
            if (!dispatcher_->paste()) {
                current_prompts().inform(this, windowTitle(), qs(dispatcher_->message()));
            }
        });
    });
    on("B_CX", [this] { command([&] { dispatcher_->undo(); }); });
    on("B_CZ", [this] { command([&] { dispatcher_->redo(); }); });
    on("B_CAD", [this] { import_dxf(); });
    on("B_ADD_CIR", [this] {
        QToolButton* b = toolbar_->button("B_ADD_CIR");
        b->setChecked(false);
        pattern_menu_->popup(b->mapToGlobal(QPoint(0, 60)));
    });
    on("B_MK", [this] {
        toolbar_->button("B_MK")->setChecked(false);
        module_->set_language(ws_->ui_language());
        module_->show();
        module_->raise();
        module_->activateWindow();
    });
    on("B_SELECT", [this] { command([&] { dispatcher_->select_tool(); }); });
    on("B_Aselect", [this] { command([&] { dispatcher_->select_all(); }); });
    // "镜像" has no operation: the button only toggles its own look.
    on("B_DEL", [this] { command([&] { dispatcher_->del(); }); });
    on("SpeedButton11", [this] {
        about_->set_language(ws_->ui_language());
        about_->exec();
        toolbar_->button("SpeedButton11")->setChecked(false);
    });
}

void main_window::connect_canvas_and_tree() {
    connect(canvas_, &design_canvas::pointer_handled, this, [this] {
        status_->setText(QString::fromStdString(dispatcher_->status_text()));
        press_key_sta();
    });
    connect(tree_, &tree_panel::port_chosen, this, [this](int c, int p) {
        command([&] { choose_port_item(*ws_, c, p); });
        canvas_->redraw();
    });
    connect(tree_, &tree_panel::controller_chosen, this, [this](int c) {
        command([&] { choose_controller_item(*ws_, c); });
        canvas_->redraw();
    });
    dispatcher_->on_tree_changed([this] { re_tree(); });
}

void main_window::build_shortcuts() {
    const struct {
        const char* name;
        QKeySequence keys;
        const char* button;  // nullptr: Escape, which acts as a right click
    } keys[] = {
        {"key_undo", QKeySequence(QStringLiteral("Ctrl+Z")), "B_CX"},
        {"key_redo", QKeySequence(QStringLiteral("Ctrl+Y")), "B_CZ"},
        {"key_copy", QKeySequence(QStringLiteral("Ctrl+C")), "B_COPY"},
        {"key_cut", QKeySequence(QStringLiteral("Ctrl+X")), "B_CUT"},
        {"key_paste", QKeySequence(QStringLiteral("Ctrl+V")), "B_PATE"},
        {"key_delete", QKeySequence(Qt::Key_Delete), "B_DEL"},
        {"key_cancel", QKeySequence(Qt::Key_Escape), nullptr},
    };
    for (const auto& k : keys) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(k.name));
        a->setShortcut(k.keys);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        const char* button = k.button;
        connect(a, &QAction::triggered, this, [this, button] {
            if (current_page() != design_tab) {
                return;
            }
            if (button != nullptr) {
                toolbar_->button(button)->click();
            } else {
                command([&] { dispatcher_->cancel(); });
            }
        });
    }
}

}  // namespace pixora::ui
