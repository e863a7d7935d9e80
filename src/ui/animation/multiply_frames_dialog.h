// The multiply dialog (multiply_frames_dialog, "Multiple"): start and end frame numbers
// (1-based, at most the frame count), the count, and "确定" that writes every
// frame of the range that many more times right after itself.
#pragma once

#include "ui/animation/frame_range_dialog.h"

class QLabel;

namespace pixora::ui {

class multiply_frames_dialog : public frame_range_dialog {
    Q_OBJECT
  public:
    multiply_frames_dialog(animation_host& host, QWidget* parent);
    void apply_language(language l) override;

    QSpinBox* count_box() { return count_box_; }

  private:
    void prepare() override;
    void fit_ranges();
    void on_ok_clicked() override;

    QSpinBox* count_box_ = nullptr;  // count
    QLabel* count_label_ = nullptr;  // "倍数"
};

}  // namespace pixora::ui
