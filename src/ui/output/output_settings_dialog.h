// The output settings dialog: protocol, target addresses, universes,
// priority and step time of live output and FSEQ export, kept in the project.
#pragma once

#include "editing/workspace.h"
#include "ui/common/tool_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace pixora {
struct output_settings;
}

namespace pixora::ui {

class output_settings_dialog : public tool_window {
    Q_OBJECT
  public:
    output_settings_dialog(workspace& ws, QWidget* parent);
    void apply_language(language l) override;

    // "确定": checks the settings against the layout, stores them and closes.
    // False when they were refused (the reason was shown) or not stored.
    bool on_ok_clicked();
    // The settings as the controls hold them.
    output_settings chosen() const;

    QComboBox* protocol_box() { return protocol_box_; }
    QCheckBox* multicast_box() { return multicast_box_; }
    QLineEdit* targets_edit() { return targets_edit_; }
    QLineEdit* universes_edit() { return universes_edit_; }
    QSpinBox* universe_size_box() { return universe_size_box_; }
    QSpinBox* priority_box() { return priority_box_; }
    QSpinBox* step_box() { return step_box_; }
    QPushButton* ok_button() { return ok_button_; }

  private:
    language ui_language() const override { return ws_.ui_language(); }
    void prepare() override;

    workspace& ws_;
    QComboBox* protocol_box_ = nullptr;
    QCheckBox* multicast_box_ = nullptr;
    QLineEdit* targets_edit_ = nullptr;
    QLineEdit* universes_edit_ = nullptr;
    QSpinBox* universe_size_box_ = nullptr;
    QSpinBox* priority_box_ = nullptr;
    QSpinBox* step_box_ = nullptr;
    QPushButton* ok_button_ = nullptr;
    QPushButton* cancel_button_ = nullptr;
    std::vector<QLabel*> labels_;  // in the order of kLabels
};

}  // namespace pixora::ui
