// The SD output dialog (TForm21): per-channel ceilings, colour order, PWM
// inversion and the gamma slider; "确定" writes one data file per controller
// for its SD card, with a progress bar while the files are written.
#pragma once

#include <array>

#include "editing/workspace.h"
#include "output/sd_for_workspace.h"
#include "ui/common/tool_prompts.h"
#include "ui/common/tool_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

namespace pixora::ui {

class TForm21 : public tool_window {
    Q_OBJECT
  public:
    TForm21(workspace& ws, QWidget* parent);
    void apply_language(language l) override;

    // "确定": the write. Returns the result, or nothing when the user
    // cancelled the file dialog or the write failed (the failure was shown).
    std::optional<sd_result> Button1Click();

    QSlider* max_slider(int channel) { return max_sliders_[std::size_t(channel)]; }
    QLabel* max_label(int channel) { return max_labels_[std::size_t(channel)]; }
    QComboBox* order_list() { return ComboBox1; }
    QCheckBox* pwm_box() { return CheckBox1; }
    QSlider* gamma_slider() { return TrackBar5; }
    QProgressBar* progress() { return ProgressBar1; }
    QPushButton* ok_button() { return Button1; }
    QPushButton* close_button() { return Button2; }
    QLabel* order_label() { return Label5; }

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
    QComboBox* ComboBox1 = nullptr;  // colour order
    QLabel* Label5 = nullptr;        // "RGB顺序"
    QCheckBox* CheckBox1 = nullptr;  // "PWM取反"
    QSlider* TrackBar5 = nullptr;    // gamma
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Button1 = nullptr;  // "确定"
    QPushButton* Button2 = nullptr;  // "关闭"
};

}  // namespace pixora::ui
