// The text source's settings window (TForm4, "TEXT"): a line of text in a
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

class TForm4 : public tool_window {
    Q_OBJECT
  public:
    TForm4(animation_host& host, QWidget* parent);
    void apply_language(language l) override;

    // One tick of the timer: scroll, render, show and (capturing) store.
    void on_tick();

    text_source& source() { return source_; }
    bool timer_running() const { return Timer1.isActive(); }
    const QImage& word_bmp() const { return word_bmp_; }
    TForm9* renderer() { return form9_; }
    QPlainTextEdit* text() { return Memo1; }
    QComboBox* families() { return ComboBox1; }
    QComboBox* sizes() { return ComboBox2; }
    colour_box* font_colour() { return ComboColorBox1; }
    colour_box* background() { return ComboColorBox2; }
    QSlider* horizontal() { return TrackBar1; }
    QSlider* vertical() { return TrackBar2; }
    QSlider* speed() { return TrackBar3; }
    QCheckBox* bold() { return CheckBox1; }
    QComboBox* direction() { return ComboBox3; }
    QPushButton* capture_button() { return Button1; }
    QPushButton* pause_button() { return Button3; }
    QPushButton* close_button() { return Button2; }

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
    TForm9* form9_ = nullptr;
    QImage word_bmp_;
    QTimer Timer1;
    QPlainTextEdit* Memo1 = nullptr;
    QComboBox* ComboBox1 = nullptr;  // family
    QComboBox* ComboBox2 = nullptr;  // size
    QComboBox* ComboBox3 = nullptr;  // direction
    colour_box* ComboColorBox1 = nullptr;
    colour_box* ComboColorBox2 = nullptr;
    QSlider* TrackBar1 = nullptr;  // horizontal position
    QSlider* TrackBar2 = nullptr;  // vertical position
    QSlider* TrackBar3 = nullptr;  // speed
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* Button1 = nullptr;  // "采集"
    QPushButton* Button2 = nullptr;  // "关闭"
    QPushButton* Button3 = nullptr;  // "暂停"
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
};

}  // namespace pixora::ui
