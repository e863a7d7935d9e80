/*
 * Writes a language table into a window. apply_texts turns each row's text into a QString for the
 * chosen language, then either sets the window caption or passes every matching child to set_text,
 * which picks the setter by the child's Qt type.
 */
#include "ui/common/language_tables.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QWidget>

namespace pixora::ui {

namespace {

// The types are tried in this order; an object of any other type keeps its text.
void set_text(QObject* o, const QString& text) {
    if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        b->setText(text);
    } else if (auto* l = qobject_cast<QLabel*>(o)) {
        l->setText(text);
    } else if (auto* g = qobject_cast<QGroupBox*>(o)) {
        g->setTitle(text);
    } else if (auto* m = qobject_cast<QMenu*>(o)) {
        m->setTitle(text);
    } else if (auto* a = qobject_cast<QAction*>(o)) {
        a->setText(text);
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(o)) {
        e->setPlainText(text);
    }
}

}  // namespace

void apply_texts(QWidget* window, std::span<const text_row> rows, language l) {
    for (const auto& row : rows) {
        const QString text = qs(row.text, l);
        const QString name = QString::fromLatin1(row.object);
        if (name == QLatin1String(kCaption)) {
            window->setWindowTitle(text);
            continue;
        }
        // findChildren searches the whole tree, so every control sharing the name gets the text; a
        // name with no match is skipped.
        for (QObject* o : window->findChildren<QObject*>(name)) {
            set_text(o, text);
        }
    }
}

}  // namespace pixora::ui
