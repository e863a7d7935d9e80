/*
 * Builds the delete-range dialog. It has two frame-number boxes capped by kDeleteStartMax and
 * kDeleteEndMax, and two buttons that copy the host's current frame into them. A third button, 确定,
 * reads both numbers and passes delete_frame_range, together with the host and this dialog, to
 * run_frame_edit.
 */
#include "ui/anim_TForm7.h"

#include <QGridLayout>
#include <QPushButton>
#include <QSpinBox>

#include "editing/animation_frames.h"
#include "ui/anim_frame_edit.h"
#include "ui/anim_lang.h"

namespace pixora::ui {

namespace {

const tr_text kStart{"开始", "Star", "開始"};
const tr_text kEnd{"结束", "END", "結束"};
const tr_text kClose{"关闭", "CLOSE", "關閉"};
const tr_text kOk{"确定", "OK", "確定"};

}  // namespace

TForm7::TForm7(anim_host& host, QWidget* parent)
    : anim_window(parent, QStringLiteral("Form7")), host_(host) {
    NumberBox1 = frame_number_box(this, int(kDeleteStartMax));
    NumberBox2 = frame_number_box(this, int(kDeleteEndMax));
    Button1 = new QPushButton(QString::fromUtf8(kStart.cn), this);
    Button2 = new QPushButton(QString::fromUtf8(kEnd.cn), this);
    Button3 = new QPushButton(QString::fromUtf8(kClose.cn), this);
    Button4 = new QPushButton(QString::fromUtf8(kOk.cn), this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(Button1, 0, 0);
    grid->addWidget(NumberBox1, 0, 1);
    grid->addWidget(Button2, 1, 0);
    grid->addWidget(NumberBox2, 1, 1);
    grid->addWidget(Button4, 2, 0);
    grid->addWidget(Button3, 2, 1);
    connect(Button1, &QPushButton::clicked, this,
            [this] { set_frame_number(NumberBox1, host_.current_frame() + 1); });
    connect(Button2, &QPushButton::clicked, this,
            [this] { set_frame_number(NumberBox2, host_.current_frame() + 1); });
    connect(Button3, &QPushButton::clicked, this, &QDialog::close);
    connect(Button4, &QPushButton::clicked, this, &TForm7::Button4Click);
}

// Relabels the four buttons from their tr_text entries in the given language.
void TForm7::f1_s_lang(language l) {
    Button1->setText(in_language(kStart, l));
    Button2->setText(in_language(kEnd, l));
    Button3->setText(in_language(kClose, l));
    Button4->setText(in_language(kOk, l));
}

void TForm7::Button4Click() {
    // Both values are read before the edit runs, so the range passed on is exactly what the boxes
    // held at the click.
    const std::int64_t a = NumberBox1->value();
    const std::int64_t b = NumberBox2->value();
    run_frame_edit(host_, this,
                   [&] { return delete_frame_range(host_.ws(), a, b, host_.frames()); });
}

}  // namespace pixora::ui
