/*
 * Gives the delete dialog its texts and box limits, starts both boxes at the current frame on
 * every showing, and on OK deletes the range through run_frame_edit, asking first when more than
 * one frame would go.
 */
#include "ui/animation/delete_frames_dialog.h"

#include <QSpinBox>

#include "editing/animation_frames.h"
#include "ui/animation/frame_edit_run.h"

namespace pixora::ui {

namespace {

// Each text lists its simplified Chinese, English and traditional Chinese forms; the base
// constructor shows the first.
const range_dialog_texts kTexts{{"开始", "Star", "開始"},
                                {"结束", "END", "結束"},
                                {"关闭", "CLOSE", "關閉"},
                                {"确定", "OK", "確定"}};

}  // namespace

delete_frames_dialog::delete_frames_dialog(animation_host& host, QWidget* parent)
    : frame_range_dialog(host, parent, QStringLiteral("Form7"), kTexts, int(kDeleteStartMax),
                         int(kDeleteEndMax)) {
    place_buttons();
}

void delete_frames_dialog::prepare() {
    // current_frame is 0-based and the boxes 1-based, so frame 0 shows as 1; without frames (-1)
    // the 0 is raised to the box minimum 1.
    set_frame_number(start_box_, host_.current_frame() + 1);
    set_frame_number(end_box_, host_.current_frame() + 1);
}

void delete_frames_dialog::on_ok_clicked() {
    const std::int64_t a = start_box_->value();
    const std::int64_t b = end_box_->value();
    const language l = host_.ws().ui_language();
    const delete_span span = frames_to_delete(a, b, host_.ws().counters().z_TotalFrames);
    // A one-frame delete runs without asking.
    if (span.count() > 1 &&
        !current_prompts().ask(this, windowTitle(),
                               QString::fromStdString(delete_question(span, l)))) {
        return;
    }
    run_frame_edit(host_, this,
                   [&] { return delete_frame_range(host_.ws(), a, b, host_.frames()); });
}

}  // namespace pixora::ui
