// The design page's toolbar, tree panel and shortcuts, forwarded to the core.
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <cstring>

#include "editing/canvas_dispatcher.h"
#include "editing/canvas_redraw.h"
#include "editing/controller_tree.h"
#include "editing/selection.h"
#include "editing/selection_mirror.h"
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

namespace {

// Status-bar texts of the design page.
const tr_text kNothingSelected{"没有选中的灯", "No lamp is selected", "沒有選中的燈"};
// refuse_without_project shows this when a layout tool is used with no project open.
const tr_text kNoProjectOpen{"没有打开的工程：请先新建或打开工程",
                             "No project is open: create or open one first",
                             "沒有打開的工程：請先新建或打開工程"};
const tr_text kMirrored{"已镜像选中的灯", "The selected lamps are mirrored", "已鏡像選中的燈"};
// The next three texts are added after the position text when dispatcher_->last_refusal() names
// why a canvas click did nothing.
const tr_text kModuleCollides{"模块放不下：超出网格或与已有的灯重叠",
                              "The module does not fit here: it leaves the grid or meets lamps",
                              "模塊放不下：超出網格或與已有的燈重疊"};
const tr_text kPasteRefused{"无法粘贴到这里：灯会超出网格或落在已有的灯上",
                            "Cannot paste here: lamps would leave the grid or land on other lamps",
                            "無法粘貼到這裡：燈會超出網格或落在已有的燈上"};
const tr_text kMoveRefused{"无法移动到这里：灯会超出网格或落在未选中的灯上",
                           "Cannot move there: lamps would leave the grid or land on other lamps",
                           "無法移動到這裡：燈會超出網格或落在未選中的燈上"};
// Shown by mirror() when the dispatcher reports mirror_result::cell_taken.
const tr_text kMirrorCellTaken{
    "无法镜像：镜像位置上有未选中的灯",
    "Cannot mirror: a mirrored position holds a lamp that is not selected",
    "無法鏡像：鏡像位置上有未選中的燈"};

}  // namespace

// refresh runs after guarded returns even when f failed, so the canvas, status text and button
// states always match the core afterwards.
void main_window::command(const std::function<void()>& f) {
    guarded(this, f);
    refresh();
}

// The status text is taken from the dispatcher after every command; callers that want their own
// message set it after this call, or it is overwritten.
void main_window::refresh() {
    canvas_->refresh();
    status_->setText(QString::fromStdString(dispatcher_->status_text()));
    press_key_sta();
}

// Every design button is cleared first, and only the five the dispatcher reports are set again, so
// a button outside pressed_buttons, such as copy, never stays checked after a click.
void main_window::press_key_sta() {
    for (QToolButton* b : toolbar_->design_buttons()) {
        b->setChecked(false);
    }
    const pressed_buttons p = dispatcher_->pressed();
    toolbar_->button(tool_button::add)->setChecked(p.add);
    toolbar_->button(tool_button::module)->setChecked(p.module);
    toolbar_->button(tool_button::select)->setChecked(p.select);
    toolbar_->button(tool_button::mirror)->setChecked(p.mirror);
    toolbar_->button(tool_button::del)->setChecked(p.del);
}

void main_window::re_tree() {
    // The rebuild is guarded so that a failing tree build does not stop the port mark below from
    // being updated.
    guarded(this, [&] { tree_->rebuild(pixora::re_tree(*ws_)); });
    mark_next_lamp_port();
}

void main_window::mark_next_lamp_port() {
    const auto place = next_lamp_place(*ws_);
    // With no next place, -1 for both controller and port clears the mark in the tree.
    tree_->mark_port(place ? place->controller : -1, place ? place->port : -1);
}

bool main_window::refuse_without_project() {
    if (ws_->has_project()) {
        return false;
    }
    // refresh would overwrite the status label, so it runs first and the no-project text is set
    // after it.
    refresh();
    status_->setText(qs(kNoProjectOpen, ws_->ui_language()));
    return true;
}

void main_window::mirror() {
    // Shift is read when the click is handled: for example, a click with Shift held flips
    // top-bottom, and without it left-right.
    const auto axis = QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier)
                          ? mirror_axis::top_bottom
                          : mirror_axis::left_right;
    // If the command throws, r keeps nothing_selected and the status shows the no-selection text.
    mirror_result r = mirror_result::nothing_selected;
    command([&] { r = dispatcher_->mirror(axis); });
    const tr_text& said = r == mirror_result::mirrored     ? kMirrored
                          : r == mirror_result::cell_taken ? kMirrorCellTaken
                                                           : kNothingSelected;
    // This is set after command's refresh, so the mirror outcome replaces the dispatcher's status
    // text.
    status_->setText(qs(said, ws_->ui_language()));
}

// on wraps each handler in the no-project check; on_any connects it as it stands, for the buttons
// that work without a project.
void main_window::connect_design_tools() {
    // The layout tools need a project; "系统", "导入DXF" and "关于..." do not.
    const auto on = [this](tool_button id, auto&& f) {
        connect(toolbar_->button(id), &QToolButton::clicked, this,
                [this, f = std::forward<decltype(f)>(f)] {
                    if (!refuse_without_project()) {
                        f();
                    }
                });
    };
    const auto on_any = [this](tool_button id, auto&& f) {
        connect(toolbar_->button(id), &QToolButton::clicked, this, std::forward<decltype(f)>(f));
    };
    on_any(tool_button::system,
           [this] { popup_system_menu(toolbar_->button(tool_button::system)); });
    on(tool_button::centre, [this] { command([&] { dispatcher_->centre(); }); });
    on(tool_button::copy, [this] { command([&] { dispatcher_->copy(); }); });
    on(tool_button::cut, [this] { command([&] { dispatcher_->cut(); }); });
    on(tool_button::paste, [this] {
        command([&] {
            // A refused paste shows the dispatcher's message in a dialog; being inside command,
            // the view is still refreshed afterwards.
            if (!dispatcher_->paste()) {
                current_prompts().inform(this, windowTitle(), qs(dispatcher_->message()));
            }
        });
    });
    on(tool_button::undo, [this] { command([&] { dispatcher_->undo(); }); });
    on(tool_button::redo, [this] { command([&] { dispatcher_->redo(); }); });
    on_any(tool_button::import_cad, [this] { import_dxf(); });
    on(tool_button::add, [this] {
        QToolButton* b = toolbar_->button(tool_button::add);
        // The add button only opens the pattern menu, 60 pixels below its top-left corner, so it
        // is released at once; a pattern is chosen through the menu's items.
        b->setChecked(false);
        pattern_menu_->popup(b->mapToGlobal(QPoint(0, 60)));
    });
    on(tool_button::module, [this] {
        // The module window is non-modal: show, raise and activateWindow bring it forward even
        // when it is already open, and its confirmation comes back through
        // module_window::confirmed.
        toolbar_->button(tool_button::module)->setChecked(false);
        module_->set_language(ws_->ui_language());
        module_->show();
        module_->raise();
        module_->activateWindow();
    });
    on(tool_button::select, [this] { command([&] { dispatcher_->select_tool(); }); });
    on(tool_button::select_all, [this] { command([&] { dispatcher_->select_all(); }); });
    // "镜像" flips the selection left-right, with Shift top-bottom.
    on(tool_button::mirror, [this] { mirror(); });
    on(tool_button::del, [this] { command([&] { dispatcher_->del(); }); });
    on_any(tool_button::about, [this] {
        about_->set_language(ws_->ui_language());
        // exec blocks until the About window closes; only then is the button released.
        about_->exec();
        toolbar_->button(tool_button::about)->setChecked(false);
    });
}

void main_window::connect_canvas_and_tree() {
    connect(canvas_, &design_canvas::pointer_handled, this, [this] {
        // The dispatcher's status text is shown first; a refusal reason, if any, is added after
        // two spaces on the same line.
        status_->setText(QString::fromStdString(dispatcher_->status_text()));
        // A refused click says why instead of doing nothing, beside the
        // position until the next click.
        const tr_text* why = nullptr;
        switch (dispatcher_->last_refusal()) {
            case refusal::module_collides:
                why = &kModuleCollides;
                break;
            case refusal::paste_refused:
                why = &kPasteRefused;
                break;
            case refusal::move_refused:
                why = &kMoveRefused;
                break;
            case refusal::none:
                break;
        }
        if (why != nullptr) {
            status_->setText(status_->text() + QStringLiteral("  ") + qs(*why, ws_->ui_language()));
        }
        press_key_sta();
    });
    // After the tree choice, the next-lamp mark and the canvas are redrawn as well, on top of
    // command's refresh.
    connect(tree_, &tree_panel::port_chosen, this, [this](int c, int p) {
        command([&] { choose_port_item(*ws_, c, p); });
        mark_next_lamp_port();
        canvas_->redraw();
    });
    connect(tree_, &tree_panel::controller_chosen, this, [this](int c) {
        command([&] { choose_controller_item(*ws_, c); });
        mark_next_lamp_port();
        canvas_->redraw();
    });
    // When the core changes the controller tree, the whole panel is rebuilt and its port mark
    // renewed.
    dispatcher_->on_tree_changed([this] { re_tree(); });
}

namespace {

// The text field with the focus (a line or the edit line of a spin box), if any.
QLineEdit* focused_text_field() {
    QWidget* f = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(f)) {
        return line;
    }
    // A spin box's editable text is its child QLineEdit, found here so the shortcuts act on the
    // spin box's text too.
    return qobject_cast<QAbstractSpinBox*>(f) != nullptr ? f->findChild<QLineEdit*>() : nullptr;
}

// A text field with the focus keeps its editing keys: the key does there what
// it does in any field instead of acting on the lamps.
bool edit_in_text_field(const char* key) {
    // With no focused text field the key goes on to the design page.
    QLineEdit* line = focused_text_field();
    if (line == nullptr) {
        return false;
    }
    using edit = void (*)(QLineEdit*);
    // The keys match the action names in build_shortcuts; each runs the QLineEdit counterpart of
    // the lamp command.
    const struct {
        const char* key;
        edit run;
    } edits[] = {
        {"key_undo", [](QLineEdit* l) { l->undo(); }},
        {"key_redo", [](QLineEdit* l) { l->redo(); }},
        {"key_copy", [](QLineEdit* l) { l->copy(); }},
        {"key_cut", [](QLineEdit* l) { l->cut(); }},
        {"key_paste", [](QLineEdit* l) { l->paste(); }},
        {"key_select_all", [](QLineEdit* l) { l->selectAll(); }},
        {"key_delete", [](QLineEdit* l) { l->del(); }},
    };
    for (const auto& e : edits) {
        if (std::strcmp(e.key, key) == 0) {
            e.run(line);
        }
    }
    // Any focused field swallows the key, even one not in the table: for example "key_cancel"
    // (Escape) matches no entry, so it does nothing to the lamps while a field has focus.
    return true;
}

}  // namespace

void main_window::delete_key() {
    // deleted starts true, so a delete that throws shows guarded's failure and not the
    // no-selection text.
    bool deleted = true;
    command([&] { deleted = dispatcher_->delete_key(); });
    if (!deleted) {
        status_->setText(qs(kNothingSelected, ws_->ui_language()));
    }
}

// Most shortcuts go through click(), so they pass the same no-project check as the toolbar
// buttons; Delete and Escape call the dispatcher directly.
void main_window::build_shortcuts() {
    const struct {
        const char* name;
        QKeySequence keys;
        std::function<void()> act;
    } keys[] = {
        {"key_undo", QKeySequence(QStringLiteral("Ctrl+Z")), [this] { click(tool_button::undo); }},
        {"key_redo", QKeySequence(QStringLiteral("Ctrl+Y")), [this] { click(tool_button::redo); }},
        {"key_copy", QKeySequence(QStringLiteral("Ctrl+C")), [this] { click(tool_button::copy); }},
        {"key_cut", QKeySequence(QStringLiteral("Ctrl+X")), [this] { click(tool_button::cut); }},
        {"key_paste", QKeySequence(QStringLiteral("Ctrl+V")),
         [this] { click(tool_button::paste); }},
        {"key_select_all", QKeySequence(QStringLiteral("Ctrl+A")),
         [this] { click(tool_button::select_all); }},
        {"key_delete", QKeySequence(Qt::Key_Delete), [this] { delete_key(); }},
        // Escape acts as a right click.
        {"key_cancel", QKeySequence(Qt::Key_Escape),
         [this] { command([&] { dispatcher_->cancel(); }); }},
    };
    for (const auto& k : keys) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(k.name));
        a->setShortcut(k.keys);
        // WindowShortcut makes each key work wherever the focus is inside the main window, which
        // is why the handler checks the text field and the page first.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        // name points to a string literal, so it stays valid for the whole life of the connection.
        connect(a, &QAction::triggered, this, [this, act = k.act, name = k.name] {
            if (edit_in_text_field(name)) {
                return;
            }
            // On the animation and output pages these keys do nothing.
            if (current_page() == design_tab) {
                act();
            }
        });
    }
    // Saving works on every page.
    auto* save = new QAction(this);
    save->setObjectName(QStringLiteral("key_save"));
    save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    save->setShortcutContext(Qt::WindowShortcut);
    addAction(save);
    // Save skips the text-field and page checks, so Ctrl+S works in a focused field too.
    connect(save, &QAction::triggered, this, &main_window::menu_save);
}

void main_window::click(tool_button id) {
    // A programmatic click emits clicked just as a mouse click does, so the handler connected in
    // connect_design_tools runs with its project check.
    toolbar_->button(id)->click();
}

}  // namespace pixora::ui
