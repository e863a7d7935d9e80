// The colour-effect window (colour_effect_window, "Color Opreation"): builds a colour
// sequence from the seven ramps, a tint plate and gradients, and turns it
// into frames with the four move keys, each press pushing the next colour
// in from one edge of the lamp grid.
#pragma once

#include <QWidget>
#include <array>

#include "sources/colour_effect.h"
#include "ui/animation/animation_host.h"
#include "ui/common/bitmap_widget.h"
#include "ui/common/tool_window.h"
#include "ui/sources/colour_picker.h"

// These Qt classes are only held by pointer here, so forward declarations replace their headers.
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QShortcut;
class QSlider;
class QSpinBox;
class QToolButton;
class QVBoxLayout;

namespace pixora::ui {

// Tool window that owns a colour_effect model and the widgets that edit it; the accessors expose
// child widgets that are created in the constructor and owned through Qt parenting.
class colour_effect_window : public tool_window {
    Q_OBJECT
  public:
    // Shared width of the ruler, the strip and the strip slider.
    static constexpr int kStripWidth = 616;

    colour_effect_window(animation_host& host, QWidget* parent);
    void apply_language(language l) override;

    // Returns the model itself, not a copy, so changes made through it change the window's
    // sequence.
    colour_effect& effect() { return effect_; }
    // One move key (also its shortcuts): as many moves as the frames box says.
    void move(move_direction direction);

    // Each accessor returns a pointer stored below, null until the constructor has built that
    // widget.
    QComboBox* level_list() { return level_box_; }
    QCheckBox* mix_box() { return mix_box_; }
    QComboBox* mode_list() { return mode_box_; }
    // slot is 0-based; reversed picks the "< i" button on the left.
    QPushButton* slot_button(int slot, bool reversed);
    colour_picker* tint() { return tint_; }
    QSpinBox* repeat_box() { return SpinBox1; }
    colour_picker* gradient_start() { return start_; }
    colour_picker* gradient_end() { return end_; }
    bitmap_widget* ramp_picture() { return ramp_picture_; }
    bitmap_widget* gradient_picture() { return gradient_picture_; }
    bitmap_widget* strip() { return strip_; }
    bitmap_widget* ruler() { return ruler_; }
    QSlider* strip_slider() { return strip_slider_; }
    QToolButton* move_button(move_direction d) { return move_buttons_[std::size_t(d)]; }
    // ctrl picks the Ctrl+letter variant instead of the bare letter.
    QShortcut* shortcut(move_direction d, bool ctrl);
    QPushButton* delete_button() { return Button_del; }
    QPushButton* clear_button() { return Button_clear; }
    QPushButton* save_button() { return save_button_; }
    QPushButton* open_button() { return open_button_; }
    QSpinBox* frames_box() { return frames_box_; }
    QLabel* tint_label() { return tint_label_; }
    QLabel* gradient_start_label() { return gradient_start_label_; }
    QLabel* gradient_end_label() { return gradient_end_label_; }

  private:
    // Reads the language from the host's workspace on every call instead of caching it.
    language ui_language() const override { return host_.ws().ui_language(); }
    void prepare() override;
    QLayout* make_level_row(QWidget* panel);
    void make_slot_buttons(QWidget* panel, QVBoxLayout* left, QVBoxLayout* right);
    QWidget* make_ramp_panel();
    QWidget* make_pickers();
    QWidget* make_sequence_panel();
    QWidget* make_move_buttons();
    void make_shortcuts();
    // Called by level, mix and tile changes and once from the constructor.
    void rebuild_ramps();
    void draw_gradient_picture();
    void sequence_changed();
    void on_strip_pressed(QMouseEvent* event);
    void save_colours();
    int make_frames(move_direction direction, int count, capture_run& run);
    void open_colours();

    // Held by reference, so the host must outlive the window.
    animation_host& host_;
    // Held by value; every control in the window edits this one model.
    colour_effect effect_;
    QComboBox* level_box_ = nullptr;  // level
    QLabel* level_label_ = nullptr;
    QCheckBox* mix_box_ = nullptr;           // "混色"
    QCheckBox* tile_box_ = nullptr;          // "满屏"
    QComboBox* mode_box_ = nullptr;          // mode list
    bitmap_widget* ramp_picture_ = nullptr;  // ramps
    // Forward button of slot s at 2s, reversed at 2s + 1.
    std::array<QPushButton*, 14> slot_buttons_{};
    colour_picker* tint_ = nullptr;
    QSpinBox* SpinBox1 = nullptr;  // repeat count
    QLabel* Label_repeat = nullptr;
    colour_picker* start_ = nullptr;
    colour_picker* end_ = nullptr;
    bitmap_widget* gradient_picture_ = nullptr;  // gradient
    bitmap_widget* ruler_ = nullptr;             // strip ruler
    bitmap_widget* strip_ = nullptr;             // strip
    QSlider* strip_slider_ = nullptr;
    // Indexed by move_direction value.
    std::array<QToolButton*, 4> move_buttons_{};
    // Index is direction * 2, plus 1 for the Ctrl variant.
    std::array<QShortcut*, 8> shortcuts_{};
    QPushButton* Button_del = nullptr;
    QPushButton* Button_clear = nullptr;
    QPushButton* save_button_ = nullptr;
    QPushButton* open_button_ = nullptr;
    QPushButton* Button_close = nullptr;
    QSpinBox* frames_box_ = nullptr;  // moves per key press
    QLabel* frames_label_ = nullptr;
    QLabel* tint_label_ = nullptr;
    QLabel* gradient_start_label_ = nullptr;
    QLabel* gradient_end_label_ = nullptr;
};

}  // namespace pixora::ui
