// The screen source's capture window (screen_capture_window, "ScreenCapture"):
// records the rectangle under the region window (screen_region_window) at 15 pictures a
// second, scaled to the lamp grid, and stores every picture as a frame;
// optionally saves the recording as MP4 as well.
//
// The recording delivers its pictures on its own thread into a bounded
// queue (screen_frames); a timer of this window drains the queue, so the
// frame file and the counters are only touched on the user-interface thread.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>

#include "sources/screen_frames.h"
#include "sources/video/screen_capture.h"
#include "ui/animation/animation_host.h"
#include "ui/common/tool_window.h"
#include "ui/sources/screen_region_window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pixora::ui {

class screen_capture_window : public tool_window {
    Q_OBJECT
  public:
    screen_capture_window(animation_host& host, QWidget* parent);
    ~screen_capture_window() override;

    // The captions are the same in every language.
    void apply_language(language l) override;
    // As "结束": the pictures delivered so far are stored and committed.
    void end_capture() override { on_stop_clicked(); }

    // Shows this window centred on its parent, with the region window.
    void show_capture();
    // The region moved or was resized: remember it and show it in the boxes.
    void updat_show(int h, int w, int l, int t);

    void on_start_clicked();
    void on_stop_clicked();
    void on_pause_clicked();
    void on_resume_clicked();
    void on_close_clicked();

    bool recording() const { return capture_ != nullptr; }
    screen_frames_status frames_status() const;
    screen_region_window* region_window() { return region_window_; }
    QLineEdit* offset_box() { return edtLeftTop; }
    QLineEdit* size_box() { return edtWH; }
    QCheckBox* save_box() { return save_box_; }
    QLineEdit* output_box() { return txtOutput; }
    QLabel* status_label() { return lblStatus; }
    QPushButton* start_button() { return start_button_; }
    QPushButton* stop_button() { return stop_button_; }
    QPushButton* pause_button() { return pause_button_; }
    QPushButton* resume_button() { return resume_button_; }
    QPushButton* close_button() { return close_button_; }

    // Fields of the window: 1 while paused; the region last reported.
    int FPauseFlag = 0;
    int h = 0;
    int w = 0;
    int l = 0;
    int t = 0;

  private:
    language ui_language() const override { return host_.ws().ui_language(); }
    void prepare() override;
    void hideEvent(QHideEvent* event) override;
    void make_controls();
    void centre_on_parent();
    bool start_recording();
    std::optional<screen_capture_options> capture_options();
    std::optional<std::filesystem::path> choose_mp4();
    void set_buttons(bool start, bool stop, bool pause, bool resume);
    void drain();
    void stop_on_error(const std::string& error);
    // Stops the recording; with store_rest, the pictures it delivered last
    // are stored too.
    void finish_recording(bool store_rest = true);
    void recording_ended(unsigned generation, const std::string& error);
    void show_status();
    void warn(const QString& text);

    animation_host& host_;
    screen_region_window* region_window_ = nullptr;
    QTimer drain_timer_;
    QElapsedTimer clock_;                      // recording time
    qint64 paused_ms_ = 0;                     // of it spent paused
    qint64 pause_began_ = 0;                   // clock_ time when the pause began
    std::uint64_t frame_bytes_ = 0;            // of one stored frame
    std::optional<frame_target> target_;       // the project the recording stores into
    std::unique_ptr<capture_run> run_;         // while recording and not paused
    unsigned generation_ = 0;                  // recordings started; ends of older ones are ignored
    std::unique_ptr<screen_frames> frames_;    // outlives the capture feeding it
    std::unique_ptr<screen_capture> capture_;  // set while recording
    QLineEdit* edtLeftTop = nullptr;
    QLineEdit* edtWH = nullptr;
    QCheckBox* save_box_ = nullptr;  // "保存视频"
    QLineEdit* txtOutput = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* start_button_ = nullptr;   // "开始"
    QPushButton* stop_button_ = nullptr;    // "结束"
    QPushButton* pause_button_ = nullptr;   // "暂停"
    QPushButton* resume_button_ = nullptr;  // "恢复"
    QPushButton* close_button_ = nullptr;   // "关闭"
};

}  // namespace pixora::ui
