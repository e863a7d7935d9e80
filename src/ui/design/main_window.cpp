/*
 * Builds the main window and runs its life from start-up to close. The constructor creates the
 * workspace first and then the canvas dispatcher bound to it. It stacks the toolbar strip, the
 * page selector and the design, animation and output pages, with each page's index equal to its
 * value in the page enum. It then wires everything through the build_ and connect_ methods
 * declared in main_window.h. Start-up problems are queued in start_messages_ and shown only after
 * the first show, ahead of the start screen. Closing stops the animation sources and live output
 * before saving the project.
 */
#include "ui/design/main_window.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "editing/canvas_dispatcher.h"
#include "editing/workspace.h"
#include "project/delivered_db.h"
#include "ui/animation/animation_page.h"
#include "ui/common/guard.h"
#include "ui/common/interface_language.h"
#include "ui/common/language_tables.h"
#include "ui/design/about_window.h"
#include "ui/design/design_canvas.h"
#include "ui/design/module_window.h"
#include "ui/design/new_project_window.h"
#include "ui/design/start_screen.h"
#include "ui/design/toolbar_strip.h"
#include "ui/design/tree_panel.h"
#include "ui/output/output_page.h"

namespace pixora::ui {

namespace {

// closeEvent puts these around the exception's text: the failure line, then the message, then the
// question, so the user can decide whether to close without a saved project.
const tr_text kSaveFailed{"保存项目失败：\n", "The project could not be saved:\n",
                          "保存項目失敗：\n"};
const tr_text kCloseAnyway{"\n\n仍要关闭吗？", "\n\nClose anyway?", "\n\n仍要關閉嗎？"};

}  // namespace

// ws_ is declared before dispatcher_ in the header, so it is built first and *ws_ is valid when
// the dispatcher binds to it; swapping the declarations would hand the dispatcher an unbuilt
// workspace.
main_window::main_window(QWidget* parent)
    : QMainWindow(parent),
      ws_(std::make_unique<workspace>()),
      dispatcher_(std::make_unique<canvas_dispatcher>(*ws_)) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Pixora"));
    // Failures here are only queued, so the window still opens.
    prepare_program_files();
    // The language must be loaded before the loop below, because each repair notice is translated
    // with ws_->ui_language().
    load_language();
    for (const auto& n : take_repair_notices()) {
        start_messages_ << qs(repair_message(n, ws_->ui_language()));
    }

    auto* central = new QWidget(this);
    auto* col = new QVBoxLayout(central);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    toolbar_ = new toolbar_strip(central);
    // Pages are added in the order design, animation, output, so indices 0, 1 and 2 match the page
    // enum, the selector's button ids and the toolbar strip's pages, all of which show_page sets
    // from one value.
    pages_ = new QStackedWidget(central);
    pages_->setObjectName(QStringLiteral("TabControl2"));
    pages_->addWidget(build_design_page());
    QWidget* anim_tab = build_dark_page("TabItem2");
    // The animation page is created before the output page because the live output's frame
    // callback below reads anim_.
    anim_ = new animation_page(*ws_, anim_tab);
    anim_tab->layout()->addWidget(anim_);
    QWidget* out_tab = build_dark_page("TabItem3");
    out_ = new output_page(*ws_, out_tab);
    out_tab->layout()->addWidget(out_);
    // The live output gets the preview's current frame only while it plays; -1 tells it no
    // animation frame is running.
    out_->live_output()->animation_frame = [this] {
        return anim_->playing() ? anim_->current_frame() : std::int64_t{-1};
    };
    // Live output plays one project: another one (or a new grid) stops it.
    connect(this, &main_window::project_changed, out_->live_output(),
            &live_output_panel::on_stop_clicked);
    pages_->addWidget(anim_tab);
    pages_->addWidget(out_tab);
    col->addWidget(toolbar_);
    col->addWidget(build_selector());
    // Stretch factor 1 gives the pages all the height left over by the toolbar and selector rows.
    col->addWidget(pages_, 1);
    setCentralWidget(central);

    // The other windows, in the order the program creates them.
    module_ = new module_window(this);
    new_project_ = new new_project_window(*ws_, this);
    start_ = new start_screen(this);
    about_ = new about_window(this);

    // apply_language has to come after build_menus: it finds the language actions by object name,
    // and before they exist no language entry would be checked.
    build_menus();
    connect_design_tools();
    connect_canvas_and_tree();
    connect_other_pages();
    connect_windows();
    build_shortcuts();
    apply_language();
    resize(1280, 800);
}

// Without the explicit delete, ws_ and dispatcher_ would be destroyed before the QMainWindow base
// deletes its child widgets, leaving the pages holding references to a destroyed workspace.
main_window::~main_window() {
    // The widgets reach the project while they exist: they go first.
    delete centralWidget();
}

// The project-database object's creation step at start: the user's copies of
// the delivered databases made, repaired and encrypted. A failure is told once
// the window is up; the window still opens, as existing projects need neither.
void main_window::prepare_program_files() {
    // Any std::exception from preparing the databases becomes one queued start message and is not
    // rethrown.
    try {
        prepare_delivered_databases();
    } catch (const std::exception& e) {
        start_messages_ << QString::fromUtf8(e.what());
    }
}

void main_window::load_language() {
    // No language stored: the windows keep their design texts.
    design_texts_ = !ws_->load_language();
}

QWidget* main_window::build_selector() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("MenuBar1"));
    bar->setStyleSheet(QStringLiteral(
        "QWidget#MenuBar1 { background: #1f2329; } QRadioButton { color: #d6dbe2; }"));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 2, 8, 2);
    selector_ = new QButtonGroup(bar);
    // Button ids 0 to 2 are the page enum's values, so idClicked can be cast straight to page.
    const char* names[] = {"RadioButton1", "RadioButton2", "RadioButton3"};
    const char* captions[] = {"设计", "动画", "输出"};
    for (int k = 0; k < 3; ++k) {
        auto* b = new QRadioButton(QString::fromUtf8(captions[k]), bar);
        b->setObjectName(QString::fromLatin1(names[k]));
        selector_->addButton(b, k);
        row->addWidget(b);
    }
    row->addStretch(1);
    // setChecked does not emit idClicked, so show_page is not called here; page 0 is already the
    // current page of both stacks.
    selector_->button(0)->setChecked(true);
    connect(selector_, &QButtonGroup::idClicked, this,
            [this](int id) { show_page(static_cast<page>(id)); });
    return bar;
}

QWidget* main_window::build_design_page() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabItem1"));
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(2, 0, 0, 0);
    row->setSpacing(0);
    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    canvas_ = new design_canvas(*ws_, *dispatcher_, page);
    left->addWidget(canvas_, 1);
    auto* status_bar = new QWidget(page);
    status_bar->setObjectName(QStringLiteral("StatusBar1"));
    auto* status_row = new QHBoxLayout(status_bar);
    status_row->setContentsMargins(6, 2, 6, 2);
    status_ = new QLabel(QString::fromStdString(dispatcher_->status_text()), status_bar);
    status_->setObjectName(QStringLiteral("Label2"));
    status_row->addWidget(status_);
    status_row->addStretch(1);
    left->addWidget(status_bar);
    row->addLayout(left, 1);
    tree_ = new tree_panel(page);
    row->addWidget(tree_);
    return page;
}

QWidget* main_window::build_dark_page(const char* name) {
    auto* page = new QWidget(this);
    page->setObjectName(QString::fromLatin1(name));
    page->setAttribute(Qt::WA_StyledBackground);
    // The object-name selector colours only this page, not the widgets placed on it; for example,
    // name "TabItem2" gives "QWidget#TabItem2 { background: black; }".
    page->setStyleSheet(QStringLiteral("QWidget#%1 { background: black; }").arg(name));
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    return page;
}

void main_window::show_page(page p) {
    toolbar_->setCurrentIndex(p);
    pages_->setCurrentIndex(p);
    // When the page is chosen from code, such as after_project_loaded, this brings the radio
    // buttons into line; setChecked does not emit idClicked, so it cannot call show_page again.
    if (QAbstractButton* b = selector_->button(p); b != nullptr && !b->isChecked()) {
        b->setChecked(true);
    }
    anim_->stop_playback();  // every page choice stops the preview's playback
    emit page_changed(p);
}

// The shortcut handlers compare this index with design_tab to act only on the design page.
int main_window::current_page() const {
    return pages_->currentIndex();
}

void main_window::apply_language() {
    const language l = ws_->ui_language();
    use_interface_language(l);
    if (!design_texts_) {
        apply_texts(this, main_window_texts(), l);
    }
    if (out_ != nullptr) {
        out_->live_output()->apply_language(l);
    }
    // Any language other than en or big maps to "mi_cn"; the exclusive action group then unchecks
    // the other two entries.
    const char* checked = l == language::en ? "mi_en" : l == language::big ? "mi_big" : "mi_cn";
    if (auto* a = findChild<QAction*>(QString::fromLatin1(checked))) {
        a->setChecked(true);
    }
}

void main_window::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // showEvent also fires when the window is shown again, for example after being minimised, so
    // start-up runs only once.
    if (first_show_done_) {
        return;
    }
    first_show_done_ = true;
    // The tree and the animation page are filled after start_ini, whether or not guarded reported
    // a failure.
    guarded(this, [&] { ws_->start_ini(); });
    re_tree();
    anim_->project_changed();
    // Shown once the main window is on screen, not from inside its show.
    QTimer::singleShot(0, this, &main_window::show_start_window);
}

void main_window::show_start_window() {
    // std::exchange empties the list, so each queued message is shown only once.
    for (const QString& text : std::exchange(start_messages_, {})) {
        current_prompts().warn(this, windowTitle(), text);
    }
    start_->set_language(ws_->ui_language());
    // The start screen is modal; its buttons lead to menu_new, menu_open or close through
    // connect_windows.
    start_->exec();
}

void main_window::closeEvent(QCloseEvent* e) {
    // Sources and live output are stopped before exit_save, so nothing keeps changing the project
    // while it is written.
    anim_->stop_sources();
    out_->live_output()->on_stop_clicked();
    try {
        ws_->exit_save();
    } catch (const std::exception& ex) {
        const language l = ws_->ui_language();
        const QString text =
            qs(kSaveFailed, l) + QString::fromUtf8(ex.what()) + qs(kCloseAnyway, l);
        // A "no" answer ignores the event and the window stays open; a "yes" closes without a
        // saved project.
        if (!current_prompts().ask(this, windowTitle(), text)) {
            e->ignore();
            return;
        }
    }
    anim_->stop_playback();
    module_->close();
    e->accept();
}

}  // namespace pixora::ui
