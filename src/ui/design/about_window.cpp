/*
 * Builds the About dialog from a logo, the program name, a read-only text box and a close button,
 * then fills the texts from about_window_texts in ui_language_.
 */
#include "ui/design/about_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/icons.h"
#include "ui/common/language_tables.h"

namespace pixora::ui {

about_window::about_window(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("about_window"));
    setModal(true);
    auto* col = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    auto* logo = new QLabel(this);
    // Pattern 1 from corner 1: the S-rows wiring picture started at the left-top corner.
    logo->setPixmap(walk_picture(1, 1, 64));
    auto* name = new QLabel(QStringLiteral("<b style='font-size:20px'>Pixora</b>"), this);
    head->addWidget(logo);
    head->addWidget(name, 1);
    col->addLayout(head);
    auto* text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("Memo_about"));
    text->setReadOnly(true);
    text->setMinimumSize(460, 260);
    col->addWidget(text, 1);
    // The Chinese caption is only a starting text; apply_language replaces it with the
    // Button_close row.
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("Button_close"));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(close);
    col->addLayout(row);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    apply_language();
}

void about_window::apply_language() {
    apply_texts(this, about_window_texts(), ui_language_);
}

// Applied again on every show, so a set_language call made after construction takes effect the
// next time the dialog opens.
void about_window::showEvent(QShowEvent* e) {
    apply_language();
    QDialog::showEvent(e);
}

}  // namespace pixora::ui
