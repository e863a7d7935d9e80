// The Flash source's dialog (flash_window, "Flash"): a small preview of the
// movie with start and end sliders that move only the preview, and the
// capture of the whole movie, one movie frame per tick of the 1 ms capture_timer_,
// into the frame file of the open project.
//
// The movie is drawn off-screen by our own player at exactly the size of the
// lamp grid, so no player window is shown. The capture itself is a
// flash_session; the dialog adds the buttons, the progress, the counter
// label and the refresh of the timeline.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "sources/flash_session.h"
#include "sources/swf/swf_player.h"
#include "ui/animation/animation_host.h"
#include "ui/common/tool_window.h"
#include "ui/sources/flash_preview.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;

namespace pixora::ui {

class flash_window : public tool_window {
    Q_OBJECT
  public:
    flash_window(animation_host& host, QWidget* parent);
    // Stops the capture and waits for its writer; the frame still in writing
    // is counted only by a close or hide before (the project may be gone).
    ~flash_window() override;

    void apply_language(language l) override;
    // As "暂停": the frames stored so far are counted and committed.
    void end_capture() override { on_pause_clicked(); }

    // Loads the movie (fmov_path) and shows the dialog; a file that cannot
    // be used is reported and the dialog stays closed.
    void show_for(const std::filesystem::path& swf);

    // One capture tick (squick_write_file); capture_timer_ calls it.
    void on_tick();

    bool has_movie() const { return ShockwaveFlash1->has_movie(); }
    bool capturing() const { return capture_timer_.isActive(); }
    // The next movie frame to capture (0 without a capture).
    int next_movie_frame() const { return session_ ? session_->next_movie_frame() : 0; }
    const QTimer& timer() const { return capture_timer_; }
    flash_preview* preview() { return ShockwaveFlash1; }
    QSlider* start_slider() { return start_slider_; }
    QSlider* end_slider() { return end_slider_; }
    QLineEdit* start_box() { return start_box_; }
    QLineEdit* end_box() { return end_box_; }
    QProgressBar* progress() { return ProgressBar1; }
    QLabel* total_label() { return total_label_; }
    QPushButton* quick_button() { return quick_button_; }
    QPushButton* pause_button() { return pause_button_; }
    QPushButton* common_button() { return common_button_; }
    QPushButton* close_button() { return close_button_; }
    QPushButton* resume_button() { return resume_button_; }
    QPushButton* slower_button() { return slower_button_; }
    QLabel* start_label() { return start_label_; }
    QLabel* end_label() { return end_label_; }

  private:
    language ui_language() const override { return host_.ws().ui_language(); }
    void prepare() override;
    void hideEvent(QHideEvent* event) override;
    void make_controls();
    void connect_controls();
    bool load_movie();
    void unload_movie();
    void on_quick_clicked();
    void on_pause_clicked();
    void on_resume_clicked();
    void slider_moved(QLineEdit* box, int frame);
    // Ends the capture: timer off, writer waited for, its frame counted.
    void end_session();
    // The capture still belongs to the open project and its grid.
    bool session_matches_project();
    void show_total();
    void refresh_timeline_now_and_then();

    animation_host& host_;
    std::filesystem::path fmov_path_;
    swf_player player_;  // the player window: off-screen, the grid's size
    std::unique_ptr<flash_session> session_;
    QTimer capture_timer_;
    QElapsedTimer refreshed_;
    flash_preview* ShockwaveFlash1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QSlider* start_slider_ = nullptr;       // start
    QSlider* end_slider_ = nullptr;         // end
    QLineEdit* start_box_ = nullptr;        // start frame
    QLineEdit* end_box_ = nullptr;          // end frame
    QLabel* start_label_ = nullptr;         // "开始"
    QLabel* end_label_ = nullptr;           // "结束"
    QLabel* total_label_ = nullptr;         // "总节拍：", then "TotalFrames:" and the count
    QPushButton* quick_button_ = nullptr;   // "快速添加": start
    QPushButton* pause_button_ = nullptr;   // "暂停": pause
    QPushButton* common_button_ = nullptr;  // "正常录制": no action
    QPushButton* close_button_ = nullptr;   // "关闭": close
    QPushButton* resume_button_ = nullptr;  // "加速": resume
    QPushButton* slower_button_ = nullptr;  // "减速": no action
};

}  // namespace pixora::ui
