// The video source's window (video_window, "player_control"): one
// decoded picture at a time with a position slider, start and end marks, and
// "采集" that stores the pictures between the marks as frames and closes the
// window. The arithmetic lives in video_player; this binds it to widgets.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <filesystem>
#include <memory>

#include "sources/video/video_player.h"
#include "ui/animation/animation_host.h"
#include "ui/common/tool_window.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

namespace pixora::ui {

class video_preview;

class video_window : public tool_window {
    Q_OBJECT
  public:
    video_window(animation_host& host, QWidget* parent);
    ~video_window() override;
    void apply_language(language l) override;

    // Loads the video (fmov_path) at the project's grid size and shows the
    // window centred on its parent; a file that cannot be decoded is
    // reported and the window stays closed.
    bool show_for(const std::filesystem::path& file);

    bool has_file() const { return player_ && player_->decoder() != nullptr; }
    const video_player* player() const { return player_.get(); }
    bool capturing() const { return capturing_; }
    video_preview* preview() { return preview_; }
    QSlider* slider() { return slider_; }
    QLabel* pts_label() { return lblPTS; }
    QProgressBar* progress() { return ProgressBar1; }
    QPushButton* start_button() { return start_button_; }
    QPushButton* end_button() { return end_button_; }
    QPushButton* capture_button() { return button1; }
    QPushButton* close_button() { return close_button_; }
    QPushButton* pause_button() { return pause_button_; }
    QPushButton* stop_button() { return stop_button_; }

    // The buttons' actions, also reached by clicking them.
    void on_start_mark_clicked();
    void on_end_mark_clicked();
    void button1Click();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    language ui_language() const override { return host_.ws().ui_language(); }
    void prepare() override;
    void make_controls();
    bool load();
    void empty_view();
    void show_marks();
    void sync_slider();
    void show_current();
    void on_slider_moved(int position);
    void capture_progress(int done, int expected);

    animation_host& host_;
    std::filesystem::path fmov_path_;
    std::unique_ptr<video_player> player_;
    bool FChanging = false;  // the program moves the slider: no seek
    bool capturing_ = false;
    QElapsedTimer paint_clock_;  // paces the repaints of a running capture
    QString start_caption_;      // the marks' captions once a file is loaded
    QString end_caption_;
    video_preview* preview_ = nullptr;
    QSlider* slider_ = nullptr;
    QLabel* lblPTS = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* start_button_ = nullptr;  // start mark
    QPushButton* end_button_ = nullptr;    // end mark
    QPushButton* button1 = nullptr;        // "采集"
    QPushButton* close_button_ = nullptr;  // "关闭"
    QPushButton* pause_button_ = nullptr;  // "暂停", no action
    QPushButton* stop_button_ = nullptr;   // "停止", no action
};

}  // namespace pixora::ui
