/*
 * Adds a multiply count row to the shared frame_range_dialog layout, keeps the start and end boxes
 * capped at the workspace's frame count, and on OK runs multiply_frame_range through
 * run_frame_edit. prepare caps the boxes and puts the end box at the current total. After a
 * successful run the caps are fitted again, because the frame count can differ from before.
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

multiply_frames_dialog::multiply_frames_dialog(animation_host& host, QWidget* parent)
    : frame_range_dialog(host, parent, QStringLiteral("Multiple"), kTexts, 1, 1) {
    count_box_ = frame_number_box(this, int(kMultiplyCountMax));
    count_label_ = new QLabel(QString::fromUtf8(kCount.cn), this);
    add_row(count_label_, count_box_);
    place_buttons();
}

void multiply_frames_dialog::apply_language(language l) {
    frame_range_dialog::apply_language(l);
    count_label_->setText(in_language(kCount, l));
}

void multiply_frames_dialog::fit_ranges() {
    const std::int64_t total = host_.ws().counters().z_TotalFrames;
    // A QSpinBox holds an int, so the 64-bit total is clamped: a total of 0 gives a maximum of 1,
    // and a total above INT_MAX is cut to INT_MAX.
    const int max = static_cast<int>(std::clamp<std::int64_t>(total, 1, INT_MAX));
    start_box_->setMaximum(max);
    end_box_->setMaximum(max);
}

void multiply_frames_dialog::prepare() {
    fit_ranges();
    set_frame_number(end_box_, host_.ws().counters().z_TotalFrames);
}

void multiply_frames_dialog::on_ok_clicked() {
    const std::int64_t s = start_box_->value();
    const std::int64_t e = end_box_->value();
    const std::int64_t m = count_box_->value();
    // The three values are read into locals before the edit runs, and the lambda uses them by
    // reference.
    const bool done = run_frame_edit(
        host_, this, [&] { return multiply_frame_range(host_.ws(), s, e, m, host_.frames()); });
    // On a false result the dialog neither refits nor shows a message.
    if (!done) {
        return;
    }
    fit_ranges();
    const std::string text = multiply_done_message(host_.ws().ui_language());
    // An empty text means no message is shown for this language.
    if (!text.empty()) {
        tell(this, QString::fromStdString(text));
    }
}

}  // namespace pixora::ui
