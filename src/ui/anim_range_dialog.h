// The common frame of the animation page's range dialogs (delete, multiply):
// start and end frame numbers (1-based) with buttons that take the current
// frame, "确定" that runs the dialog's edit and "关闭".
#pragma once

#include "ui/animation/animation_host.h"
#include "ui/common/tool_texts.h"
#include "ui/common/tool_window.h"

class QGridLayout;
class QPushButton;
class QSpinBox;

namespace pixora::ui {

struct range_dialog_texts {
    tr_text start;
    tr_text end;
    tr_text close;
    tr_text ok;
};

class anim_range_dialog : public tool_window {
    Q_OBJECT
  public:
    void apply_language(language l) override;

    QSpinBox* start_box() { return NumberBox1; }
    QSpinBox* end_box() { return NumberBox2; }
    QPushButton* start_button() { return Button1; }
    QPushButton* end_button() { return Button2; }
    QPushButton* ok_button() { return Button4; }
    QPushButton* close_button() { return Button3; }

  protected:
    // `texts` must outlive the dialog. The derived dialog adds its own rows,
    // then calls place_buttons().
    anim_range_dialog(anim_host& host, QWidget* parent, const QString& caption,
                      const range_dialog_texts& texts, int start_max, int end_max);
    void add_row(QWidget* label, QWidget* field);
    void place_buttons();
    language ui_language() const override { return host_.ws().ui_language(); }
    // "确定".
    virtual void Button4Click() = 0;

    anim_host& host_;
    QSpinBox* NumberBox1 = nullptr;  // start
    QSpinBox* NumberBox2 = nullptr;  // end

  private:
    const range_dialog_texts& texts_;
    QGridLayout* grid_ = nullptr;
    int rows_ = 0;
    QPushButton* Button1 = nullptr;  // "开始"
    QPushButton* Button2 = nullptr;  // "结束"
    QPushButton* Button3 = nullptr;  // "关闭"
    QPushButton* Button4 = nullptr;  // "确定"
};

}  // namespace pixora::ui
