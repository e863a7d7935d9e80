// The range dialog for deleting frames (TForm7): start and end frame numbers
// (1-based), buttons that take the current frame, and "确定" that deletes
// the range from the frame file.
#pragma once

#include "ui/anim_host.h"
#include "ui/anim_window.h"

class QPushButton;
class QSpinBox;

namespace pixora::ui {

class TForm7 : public anim_window {
    Q_OBJECT
  public:
    TForm7(anim_host& host, QWidget* parent);
    void f1_s_lang(language l) override;

    QSpinBox* start_box() { return NumberBox1; }
    QSpinBox* end_box() { return NumberBox2; }
    QPushButton* start_button() { return Button1; }
    QPushButton* end_button() { return Button2; }
    QPushButton* ok_button() { return Button4; }
    QPushButton* close_button() { return Button3; }

  private:
    language lag() const override { return host_.ws().lag(); }
    void Button4Click();

    anim_host& host_;
    QSpinBox* NumberBox1 = nullptr;  // start
    QSpinBox* NumberBox2 = nullptr;  // end
    QPushButton* Button1 = nullptr;  // "开始"
    QPushButton* Button2 = nullptr;  // "结束"
    QPushButton* Button3 = nullptr;  // "关闭"
    QPushButton* Button4 = nullptr;  // "确定"
};

}  // namespace pixora::ui
