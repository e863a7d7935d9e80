#include "ui/anim_TForm11.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <climits>

#include "editing/animation_frames.h"
#include "ui/anim_frame_edit.h"
#include "ui/anim_lang.h"

namespace pixora::ui {

namespace {

const tr_text kStart{"开始", "Start", "開始"};
const tr_text kEnd{"结束", "END", "結束"};
const tr_text kCount{"倍数", "Multiple ", "倍數"};
const tr_text kClose{"关闭", "Close", "關閉"};
const tr_text kOk{"确定", "OK", "確定"};

}  // namespace

TForm11::TForm11(anim_host& host, QWidget* parent)
    : anim_window(parent, QStringLiteral("Multiple")), host_(host) {
    NumberBox1 = frame_number_box(this, 1);
    NumberBox2 = frame_number_box(this, 1);
    NumberBox3 = frame_number_box(this, int(kMultiplyCountMax));
    Label1 = new QLabel(QString::fromUtf8(kCount.cn), this);
    Button1 = new QPushButton(QString::fromUtf8(kStart.cn), this);
    Button2 = new QPushButton(QString::fromUtf8(kEnd.cn), this);
    Button3 = new QPushButton(QString::fromUtf8(kClose.cn), this);
    Button4 = new QPushButton(QString::fromUtf8(kOk.cn), this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(Button1, 0, 0);
    grid->addWidget(NumberBox1, 0, 1);
    grid->addWidget(Button2, 1, 0);
    grid->addWidget(NumberBox2, 1, 1);
    grid->addWidget(Label1, 2, 0);
    grid->addWidget(NumberBox3, 2, 1);
    grid->addWidget(Button4, 3, 0);
    grid->addWidget(Button3, 3, 1);
    connect(Button1, &QPushButton::clicked, this,
            [this] { set_frame_number(NumberBox1, host_.current_frame() + 1); });
    connect(Button2, &QPushButton::clicked, this,
            [this] { set_frame_number(NumberBox2, host_.current_frame() + 1); });
    connect(Button3, &QPushButton::clicked, this, &QDialog::close);
    connect(Button4, &QPushButton::clicked, this, &TForm11::Button4Click);
}

void TForm11::f1_s_lang(language l) {
    Button1->setText(in_language(kStart, l));
    Button2->setText(in_language(kEnd, l));
    Label1->setText(in_language(kCount, l));
    Button3->setText(in_language(kClose, l));
    Button4->setText(in_language(kOk, l));
}

void TForm11::fit_ranges() {
    const std::int64_t total = host_.ws().counters().z_TotalFrames;
    const int max = static_cast<int>(std::clamp<std::int64_t>(total, 1, INT_MAX));
    NumberBox1->setMaximum(max);
    NumberBox2->setMaximum(max);
}

void TForm11::prepare() {
    fit_ranges();
    set_frame_number(NumberBox2, host_.ws().counters().z_TotalFrames);
}

void TForm11::Button4Click() {
    const std::int64_t s = NumberBox1->value();
    const std::int64_t e = NumberBox2->value();
    const std::int64_t m = NumberBox3->value();
    const bool done = run_frame_edit(
        host_, this, [&] { return multiply_frame_range(host_.ws(), s, e, m, host_.frames()); });
    if (!done) {
        return;
    }
    fit_ranges();
    const std::string text = multiply_done_message(host_.ws().lag());
    if (!text.empty()) {
        tell(this, QString::fromStdString(text));
    }
}

}  // namespace pixora::ui
