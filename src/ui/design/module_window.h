// The module dialog "模块增加": module size, start corner, wiring pattern and
// one port per module. Non-modal and staying on top; its confirm arms the
// module tool of the design canvas.
#pragma once

#include <QDialog>
#include <array>

#include "editing/modules.h"
#include "project/language.h"

class QCheckBox;
class QSpinBox;
class QToolButton;

namespace pixora::ui {

class module_window : public QDialog {
    Q_OBJECT
  public:
    explicit module_window(QWidget* parent = nullptr);

    // The settings as the controls hold them.
    module_settings settings() const;
    void set_language(language l) { ui_language_ = l; }
    void apply_language();

    QSpinBox* rows_box() const { return rows_; }
    QSpinBox* cols_box() const { return cols_; }
    QToolButton* corner_button(int code) const { return corners_.at(code - 1); }
    QCheckBox* pattern_box(int code) const { return patterns_.at(code - 1); }
    QCheckBox* own_port_box() const { return own_port_; }

  signals:
    void confirmed(const pixora::module_settings& s);

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    QWidget* make_size_row();
    QWidget* make_corner_group();
    QWidget* make_pattern_group();
    void pattern_clicked(int index);

    language ui_language_ = language::cn;
    int potrt_dir_ = 1;
    QSpinBox* rows_ = nullptr;
    QSpinBox* cols_ = nullptr;
    std::array<QToolButton*, 4> corners_{};
    std::array<QCheckBox*, 4> patterns_{};
    QCheckBox* own_port_ = nullptr;
};

}  // namespace pixora::ui
