// The SD output dialog (sd_output_dialog): per-channel ceilings, colour order, PWM
// inversion and the gamma slider; "确定" writes one data file per controller
// for its SD card, with a progress bar while the files are written.
#pragma once

#include <array>

#include "editing/workspace.h"
#include "output/sd_for_workspace.h"
#include "ui/common/tool_prompts.h"
#include "ui/common/tool_window.h"

class QCheckBox;
class QGroupBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

namespace pixora::ui {

class sd_output_dialog : public tool_window {
    Q_OBJECT
  public:
    sd_output_dialog(workspace& ws, QWidget* parent);
    void apply_language(language l) override;

    // "确定": the write. Returns the result, or nothing when the user
    // cancelled the file dialog or the write failed (the failure was shown).
    std::optional<sd_result> on_write_clicked();

    QSlider* max_slider(int channel) { return max_sliders_[std::size_t(channel)]; }
    QLabel* max_label(int channel) { return max_labels_[std::size_t(channel)]; }
    QComboBox* order_list() { return colour_order_box_; }
    QCheckBox* pwm_box() { return pwm_box_; }
    QSlider* gamma_slider() { return gamma_slider_; }
    QGroupBox* gamma_group() { return gamma_group_; }  // checkable: the curve on or off
    QLabel* gamma_value() { return gamma_value_; }
    QProgressBar* progress() { return progress_bar_; }
    QPushButton* ok_button() { return write_button_; }
    QPushButton* close_button() { return close_button_; }
    QLabel* order_label() { return colour_order_label_; }

    // Makes the headers' random filler repeatable, as `sd-out --seed` does.
    void use_random_seed(std::uint64_t seed) { random_seed_ = seed; }

  private:
    language ui_language() const override { return ws_.ui_language(); }
    void prepare() override;
    QWidget* make_max_group();
    QWidget* make_gamma_group();
    sd_settings settings() const;
    void show_progress(std::int64_t done, std::int64_t total);

    workspace& ws_;
    std::optional<std::uint64_t> random_seed_;
    std::array<QSlider*, 4> max_sliders_{};
    std::array<QLabel*, 4> max_labels_{};
    QComboBox* colour_order_box_ = nullptr;  // colour order
    QLabel* colour_order_label_ = nullptr;   // "RGB顺序"
    QCheckBox* pwm_box_ = nullptr;           // "PWM取反"
    QGroupBox* gamma_group_ = nullptr;       // "Gamma", its check box turns the curve on
    QSlider* gamma_slider_ = nullptr;        // gamma
    QLabel* gamma_value_ = nullptr;          // the gamma in use
    QProgressBar* progress_bar_ = nullptr;
    QPushButton* write_button_ = nullptr;  // "确定"
    QPushButton* close_button_ = nullptr;  // "关闭"
};

}  // namespace pixora::ui
