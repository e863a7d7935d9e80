/*
 * Shows the modal start dialog with three large icon buttons for new, open and exit. The dialog
 * does not act on them; it only re-emits their clicks as its own signals, so the caller decides
 * what each one does. Each show reapplies the language texts and then emits shown. An event filter
 * on the buttons shifts a button by one pixel while the pointer is over it.
 */
#include "ui/design/start_screen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

#include "ui/common/icons.h"
#include "ui/common/language_tables.h"

namespace pixora::ui {

namespace {

QToolButton* big_button(QWidget* parent, const char* name, const char* text, icon_kind icon) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromUtf8(text));
    b->setIcon(QIcon(icon_pixmap(icon, 96)));
    b->setIconSize(QSize(96, 96));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    // A fixed 140 by 140 size keeps the three buttons equal whatever the caption length in the
    // current language.
    b->setFixedSize(140, 140);
    return b;
}

}  // namespace

start_screen::start_screen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm8"));
    setWindowTitle(QStringLiteral("Start"));
    setModal(true);
    setStyleSheet(
        QStringLiteral("QDialog#TForm8 { background: #272b33; }"
                       "QToolButton { color: #d6dbe2; font-size: 16px; border: 1px solid #3a404b;"
                       " border-radius: 8px; }"
                       "QToolButton:hover { border-color: #58acff; background: #323844; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(20);
    new_ = big_button(this, "Button_new", "新建", icon_kind::new_project);
    open_ = big_button(this, "Button_open", "打开", icon_kind::open_project);
    exit_ = big_button(this, "Button_exit", "退出", icon_kind::exit);
    for (QToolButton* b : {new_, open_, exit_}) {
        row->addWidget(b);
        // Without the filter on each button, eventFilter would never see their Enter and Leave
        // events.
        b->installEventFilter(this);
    }
    connect(new_, &QToolButton::clicked, this, &start_screen::new_clicked);
    connect(open_, &QToolButton::clicked, this, &start_screen::open_clicked);
    connect(exit_, &QToolButton::clicked, this, &start_screen::exit_clicked);
}

void start_screen::apply_language() {
    apply_texts(this, start_window_texts(), ui_language_);
}

void start_screen::showEvent(QShowEvent* e) {
    apply_language();
    QDialog::showEvent(e);
    // Emitted after the texts are applied and the base class has handled the event.
    emit shown();
}

bool start_screen::eventFilter(QObject* watched, QEvent* e) {
    // A button steps one pixel right and down under the pointer.
    if (auto* b = qobject_cast<QToolButton*>(watched)) {
        if (e->type() == QEvent::Enter) {
            // Leave undoes the Enter shift, so a button ends where it started once the pointer has
            // passed over it.
            b->move(b->pos() + QPoint(1, 1));
        } else if (e->type() == QEvent::Leave) {
            b->move(b->pos() - QPoint(1, 1));
        }
    }
    // No event is consumed here, so the buttons still get their hover events and the :hover style
    // still applies.
    return QDialog::eventFilter(watched, e);
}

}  // namespace pixora::ui
