// The multiply dialog (TForm11, "Multiple"): start and end frame numbers
// (1-based, at most the frame count), the count, and "确定" that writes every
// frame of the range that many more times right after itself.
#pragma once

#include "ui/animation/frame_range_dialog.h"

class QLabel;

namespace pixora::ui {

class TForm11 : public anim_range_dialog {
    Q_OBJECT
  public:
    TForm11(anim_host& host, QWidget* parent);
    void apply_language(language l) override;

    QSpinBox* count_box() { return NumberBox3; }

  private:
    void prepare() override;
    void fit_ranges();
    void Button4Click() override;

    QSpinBox* NumberBox3 = nullptr;  // count
    QLabel* Label1 = nullptr;        // "倍数"
};

}  // namespace pixora::ui
