/*
 * Builds the shared body of the range dialogs as a grid filled top to bottom by add_row: the start
 * and end rows first, then the derived dialog's rows, then the OK and close row through
 * place_buttons. The buttons start with their Chinese texts, and apply_language replaces all four.
 */
#include "ui/animation/frame_range_dialog.h"

#include <QGridLayout>
#include <QPushButton>
#include <QSpinBox>

#include "ui/animation/frame_edit_run.h"

namespace pixora::ui {

frame_range_dialog::frame_range_dialog(animation_host& host, QWidget* parent,
                                       const QString& caption, const range_dialog_texts& texts,
                                       int start_max, int end_max)
    : tool_window(parent, caption), host_(host), texts_(texts) {
    start_box_ = frame_number_box(this, start_max);
    end_box_ = frame_number_box(this, end_max);
    start_button_ = new QPushButton(QString::fromUtf8(texts.start.cn), this);
    end_button_ = new QPushButton(QString::fromUtf8(texts.end.cn), this);
    close_button_ = new QPushButton(QString::fromUtf8(texts.close.cn), this);
    ok_button_ = new QPushButton(QString::fromUtf8(texts.ok.cn), this);
    grid_ = new QGridLayout(this);
    add_row(start_button_, start_box_);
    add_row(end_button_, end_box_);
    connect(start_button_, &QPushButton::clicked, this,
            [this] { set_frame_number(start_box_, host_.current_frame() + 1); });
    connect(end_button_, &QPushButton::clicked, this,
            [this] { set_frame_number(end_box_, host_.current_frame() + 1); });
    connect(close_button_, &QPushButton::clicked, this, &QDialog::close);
    connect(ok_button_, &QPushButton::clicked, this, [this] { on_ok_clicked(); });
}

void frame_range_dialog::add_row(QWidget* label, QWidget* field) {
    grid_->addWidget(label, rows_, 0);
    grid_->addWidget(field, rows_, 1);
    // rows_ is the next free grid row, so the order of the add_row calls fixes the order on
    // screen.
    ++rows_;
}

void frame_range_dialog::place_buttons() {
    // OK sits in the label column and close in the field column of the last row.
    add_row(ok_button_, close_button_);
}

void frame_range_dialog::apply_language(language l) {
    // Only the buttons change; the number boxes have no text.
    start_button_->setText(in_language(texts_.start, l));
    end_button_->setText(in_language(texts_.end, l));
    close_button_->setText(in_language(texts_.close, l));
    ok_button_->setText(in_language(texts_.ok, l));
}

}  // namespace pixora::ui
