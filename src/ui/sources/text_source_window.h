// The text source's settings window (text_source_window, "TEXT"): a line of text in a
// chosen font and colours scrolls from right to left across the lamp grid,
// one pixel per 30 ms tick, shown live on the animation view; "采集" stores
// every tick as a frame until "暂停".
#pragma once

#include <QTimer>

#include "sources/text_source.h"
#include "ui/animation/animation_host.h"
#include "ui/common/tool_window.h"
#include "ui/sources/colour_box.h"
#include "ui/sources/text_picture_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;

namespace pixora::ui {

class text_source_window : public tool_window {
    Q_OBJECT
  public:
    text_source_window(animation_host& host, QWidget* parent);
    void apply_language(language l) override;

    // One tick of the timer: scroll, render, show and (capturing) store.
    void on_tick();

    text_source& source() { return source_; }
    bool timer_running() const { return scroll_timer_.isActive(); }
    const QImage& word_bmp() const { return word_bmp_; }
    text_picture_window* renderer() { return picture_window_; }
    QPlainTextEdit* text() { return Memo1; }
    QComboBox* families() { return family_box_; }
    QComboBox* sizes() { return size_box_; }
    colour_box* font_colour() { return font_colour_box_; }
    colour_box* background() { return background_box_; }
    QSlider* horizontal() { return horizontal_slider_; }
    QSlider* vertical() { return vertical_slider_; }
    QSlider* speed() { return speed_slider_; }
    QCheckBox* bold() { return bold_box_; }
    QComboBox* direction() { return direction_box_; }
    QPushButton* capture_button() { return capture_button_; }
    QPushButton* pause_button() { return pause_button_; }
    QPushButton* close_button() { return close_button_; }

    void end_capture() override { set_capturing(false); }

  private:
    language ui_language() const override { return host_.ws().ui_language(); }
    void prepare() override;
    void hideEvent(QHideEvent* event) override;
    QLayout* make_controls();
    text_settings settings() const;
    void set_capturing(bool on);

    animation_host& host_;
    text_source source_;
    text_picture_window* picture_window_ = nullptr;
    QImage word_bmp_;
    QTimer scroll_timer_;
    QPlainTextEdit* Memo1 = nullptr;
    QComboBox* family_box_ = nullptr;     // family
    QComboBox* size_box_ = nullptr;       // size
    QComboBox* direction_box_ = nullptr;  // direction
    colour_box* font_colour_box_ = nullptr;
    colour_box* background_box_ = nullptr;
    QSlider* horizontal_slider_ = nullptr;  // horizontal position
    QSlider* vertical_slider_ = nullptr;    // vertical position
    QSlider* speed_slider_ = nullptr;       // speed
    QCheckBox* bold_box_ = nullptr;
    QPushButton* capture_button_ = nullptr;  // "采集"
    QPushButton* close_button_ = nullptr;    // "关闭"
    QPushButton* pause_button_ = nullptr;    // "暂停"
    QLabel* horizontal_label_ = nullptr;
    QLabel* vertical_label_ = nullptr;
    QLabel* family_label_ = nullptr;
    QLabel* size_label_ = nullptr;
    QLabel* font_colour_label_ = nullptr;
    QLabel* background_label_ = nullptr;
    QLabel* speed_label_ = nullptr;
};

}  // namespace pixora::ui
