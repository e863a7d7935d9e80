/*
 * The multiply dialog on top of anim_range_dialog: it adds a count box, keeps both frame number
 * boxes within the project's frame count, and runs the multiply edit through run_frame_edit when
 * OK is pressed, then refits the ranges and reports.
 */
#include "ui/animation/multiply_frames_dialog.h"

#include <QLabel>
#include <QSpinBox>
#include <algorithm>
#include <climits>

#include "editing/animation_frames.h"
#include "ui/animation/frame_edit_run.h"

namespace pixora::ui {

namespace {

const range_dialog_texts kTexts{{"开始", "Start", "開始"},
                                {"结束", "END", "結束"},
                                {"关闭", "Close", "關閉"},
                                {"确定", "OK", "確定"}};
const tr_text kCount{"倍数", "Multiple ", "倍數"};

}  // namespace

TForm11::TForm11(anim_host& host, QWidget* parent)
    : anim_range_dialog(host, parent, QStringLiteral("Multiple"), kTexts, 1, 1) {
    NumberBox3 = frame_number_box(this, int(kMultiplyCountMax));
    Label1 = new QLabel(QString::fromUtf8(kCount.cn), this);
    add_row(Label1, NumberBox3);
    place_buttons();
}

void TForm11::apply_language(language l) {
    anim_range_dialog::apply_language(l);
    Label1->setText(in_language(kCount, l));
}

void TForm11::fit_ranges() {
    const std::int64_t total = host_.ws().counters().z_TotalFrames;
    // The lower bound of 1 keeps the boxes' range valid with no frames: a count of 0 gives a
    // maximum of 1.
    const int max = static_cast<int>(std::clamp<std::int64_t>(total, 1, INT_MAX));
    NumberBox1->setMaximum(max);
    NumberBox2->setMaximum(max);
}

void TForm11::prepare() {
    fit_ranges();
    // The end box starts on the last frame, so the default range covers every frame.
    set_frame_number(NumberBox2, host_.ws().counters().z_TotalFrames);
}

void TForm11::Button4Click() {
    // The values are read once before the edit; the lambda captures them by reference.
    const std::int64_t s = NumberBox1->value();
    const std::int64_t e = NumberBox2->value();
    const std::int64_t m = NumberBox3->value();
    const bool done = run_frame_edit(
        host_, this, [&] { return multiply_frame_range(host_.ws(), s, e, m, host_.frames()); });
    if (!done) {
        return;
    }
    // A finished multiply changes the frame count, so the box maxima are refitted.
    fit_ranges();
    const std::string text = multiply_done_message(host_.ws().ui_language());
    // An empty message means nothing is shown.
    if (!text.empty()) {
        tell(this, QString::fromStdString(text));
    }
}

}  // namespace pixora::ui
