/*
 * Builds the shared range-dialog layout. It has two frame-number boxes, each with a button that
 * copies the host's current frame plus one into it. Whatever rows the derived dialog adds come
 * next, and 确定 and 关闭 form the last row once place_buttons is called. Button labels are taken from
 * the texts_ reference each time the language changes.
 */
#include "ui/animation/frame_range_dialog.h"

#include <QGridLayout>
#include <QPushButton>
#include <QSpinBox>

#include "ui/animation/frame_edit_run.h"

namespace pixora::ui {

anim_range_dialog::anim_range_dialog(anim_host& host, QWidget* parent, const QString& caption,
                                     const range_dialog_texts& texts, int start_max, int end_max)
    : tool_window(parent, caption), host_(host), texts_(texts) {
    NumberBox1 = frame_number_box(this, start_max);
    NumberBox2 = frame_number_box(this, end_max);
    Button1 = new QPushButton(QString::fromUtf8(texts.start.cn), this);
    Button2 = new QPushButton(QString::fromUtf8(texts.end.cn), this);
    Button3 = new QPushButton(QString::fromUtf8(texts.close.cn), this);
    Button4 = new QPushButton(QString::fromUtf8(texts.ok.cn), this);
    // Rows are placed through add_row, which counts them in rows_, so the derived dialog's rows
    // follow the two built here.
    grid_ = new QGridLayout(this);
    add_row(Button1, NumberBox1);
    add_row(Button2, NumberBox2);
    connect(Button1, &QPushButton::clicked, this,
            [this] { set_frame_number(NumberBox1, host_.current_frame() + 1); });
    connect(Button2, &QPushButton::clicked, this,
            [this] { set_frame_number(NumberBox2, host_.current_frame() + 1); });
    connect(Button3, &QPushButton::clicked, this, &QDialog::close);
    // Wrapped in a lambda, so each click calls the derived dialog's Button4Click, resolved at
    // click time after construction is done.
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
}

void anim_range_dialog::add_row(QWidget* label, QWidget* field) {
    grid_->addWidget(label, rows_, 0);
    grid_->addWidget(field, rows_, 1);
    ++rows_;
}

void anim_range_dialog::place_buttons() {
    // Must be called after all of the derived dialog's rows, so 确定 and 关闭 land on the bottom row.
    add_row(Button4, Button3);
}

void anim_range_dialog::apply_language(language l) {
    Button1->setText(in_language(texts_.start, l));
    Button2->setText(in_language(texts_.end, l));
    Button3->setText(in_language(texts_.close, l));
    Button4->setText(in_language(texts_.ok, l));
}

}  // namespace pixora::ui
