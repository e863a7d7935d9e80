// The multiply dialog (TForm11, "Multiple"): start and end frame numbers
// (1-based, at most the frame count), the count, and "确定" that writes every
// frame of the range that many more times right after itself.
#pragma once

#include "ui/anim_host.h"
#include "ui/anim_window.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace pixora::ui {

class TForm11 : public anim_window {
    Q_OBJECT
  public:
    TForm11(anim_host& host, QWidget* parent);
    void f1_s_lang(language l) override;

    QSpinBox* start_box() { return NumberBox1; }
    QSpinBox* end_box() { return NumberBox2; }
    QSpinBox* count_box() { return NumberBox3; }
    QPushButton* start_button() { return Button1; }
    QPushButton* end_button() { return Button2; }
    QPushButton* ok_button() { return Button4; }
    QPushButton* close_button() { return Button3; }

  private:
    language lag() const override { return host_.ws().lag(); }
    void prepare() override;
    void fit_ranges();
    void Button4Click();

    anim_host& host_;
    QSpinBox* NumberBox1 = nullptr;  // start
    QSpinBox* NumberBox2 = nullptr;  // end
    QSpinBox* NumberBox3 = nullptr;  // count
    QLabel* Label1 = nullptr;        // "倍数"
    QPushButton* Button1 = nullptr;  // "开始"
    QPushButton* Button2 = nullptr;  // "结束"
    QPushButton* Button3 = nullptr;  // "关闭"
    QPushButton* Button4 = nullptr;  // "确定"
};

}  // namespace pixora::ui
