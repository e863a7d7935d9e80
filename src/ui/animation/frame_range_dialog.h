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

class frame_range_dialog : public tool_window {
    Q_OBJECT
  public:
    void apply_language(language l) override;

    QSpinBox* start_box() { return start_box_; }
    QSpinBox* end_box() { return end_box_; }
    QPushButton* start_button() { return start_button_; }
    QPushButton* end_button() { return end_button_; }
    QPushButton* ok_button() { return ok_button_; }
    QPushButton* close_button() { return close_button_; }

  protected:
    // `texts` must outlive the dialog. The derived dialog adds its own rows,
    // then calls place_buttons().
    frame_range_dialog(animation_host& host, QWidget* parent, const QString& caption,
                       const range_dialog_texts& texts, int start_max, int end_max);
    void add_row(QWidget* label, QWidget* field);
    void place_buttons();
    language ui_language() const override { return host_.ws().ui_language(); }
    // "确定".
    virtual void on_ok_clicked() = 0;

    animation_host& host_;
    QSpinBox* start_box_ = nullptr;  // start
    QSpinBox* end_box_ = nullptr;    // end

  private:
    const range_dialog_texts& texts_;
    QGridLayout* grid_ = nullptr;
    int rows_ = 0;
    QPushButton* start_button_ = nullptr;  // "开始"
    QPushButton* end_button_ = nullptr;    // "结束"
    QPushButton* close_button_ = nullptr;  // "关闭"
    QPushButton* ok_button_ = nullptr;     // "确定"
};

}  // namespace pixora::ui
