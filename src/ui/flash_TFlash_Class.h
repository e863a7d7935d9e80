// The Flash source's dialog (TFlash_Class, "Flash"): a small preview of the
// movie with start and end sliders that move only the preview, and the
// capture of the whole movie, one movie frame per tick of the 1 ms Timer1,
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

class TFlash_Class : public tool_window {
    Q_OBJECT
  public:
    TFlash_Class(animation_host& host, QWidget* parent);
    // Stops the capture and waits for its writer; the frame still in writing
    // is counted only by a close or hide before (the project may be gone).
    ~TFlash_Class() override;

    void apply_language(language l) override;
    // As "暂停": the frames stored so far are counted and committed.
    void end_capture() override { Button2Click(); }

    // Loads the movie (fmov_path) and shows the dialog; a file that cannot
    // be used is reported and the dialog stays closed.
    void show_for(const std::filesystem::path& swf);

    // One capture tick (squick_write_file); Timer1 calls it.
    void on_tick();

    bool has_movie() const { return ShockwaveFlash1->has_movie(); }
    bool capturing() const { return Timer1.isActive(); }
    // The next movie frame to capture (0 without a capture).
    int next_movie_frame() const { return session_ ? session_->next_movie_frame() : 0; }
    const QTimer& timer() const { return Timer1; }
    flash_preview* preview() { return ShockwaveFlash1; }
    QSlider* start_slider() { return TrackBar1; }
    QSlider* end_slider() { return TrackBar2; }
    QLineEdit* start_box() { return Edit2; }
    QLineEdit* end_box() { return Edit1; }
    QProgressBar* progress() { return ProgressBar1; }
    QLabel* total_label() { return Label3; }
    QPushButton* quick_button() { return Button1; }
    QPushButton* pause_button() { return Button2; }
    QPushButton* common_button() { return Button3; }
    QPushButton* close_button() { return Button4; }
    QPushButton* resume_button() { return Button5; }
    QPushButton* slower_button() { return Button6; }
    QLabel* start_label() { return Label1; }
    QLabel* end_label() { return Label2; }

  private:
    language ui_language() const override { return host_.ws().ui_language(); }
    void prepare() override;
    void hideEvent(QHideEvent* event) override;
    void make_controls();
    void connect_controls();
    bool load_movie();
    void unload_movie();
    void Button1Click();
    void Button2Click();
    void Button5Click();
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
    QTimer Timer1;
    QElapsedTimer refreshed_;
    flash_preview* ShockwaveFlash1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QSlider* TrackBar1 = nullptr;    // start
    QSlider* TrackBar2 = nullptr;    // end
    QLineEdit* Edit2 = nullptr;      // start frame
    QLineEdit* Edit1 = nullptr;      // end frame
    QLabel* Label1 = nullptr;        // "开始"
    QLabel* Label2 = nullptr;        // "结束"
    QLabel* Label3 = nullptr;        // "总节拍：", then "TotalFrames:" and the count
    QPushButton* Button1 = nullptr;  // "快速添加": start
    QPushButton* Button2 = nullptr;  // "暂停": pause
    QPushButton* Button3 = nullptr;  // "正常录制": no action
    QPushButton* Button4 = nullptr;  // "关闭": close
    QPushButton* Button5 = nullptr;  // "加速": resume
    QPushButton* Button6 = nullptr;  // "减速": no action
};

}  // namespace pixora::ui
