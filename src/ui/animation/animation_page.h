// The animation page of the main window: the timeline and the preview, the
// 25 ms playback timer, and the windows its tool bar opens (delete and
// multiply ranges, colour effects, text, show import). The main window
// embeds it, binds its tool bar with connect_animation_toolbar and calls
// project_changed and stop_playback; the Flash, video and screen sources are
// opened through the callbacks below. The workspace must outlive the page.
#pragma once

#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>

#include "ui/animation/animation_host.h"
#include "ui/animation/delete_frames_dialog.h"
#include "ui/animation/media_choice.h"
#include "ui/animation/multiply_frames_dialog.h"
#include "ui/animation/preview_panel.h"
#include "ui/animation/timeline_panel.h"
#include "ui/common/tool_buttons.h"
#include "ui/sources/colour_effect_window.h"
#include "ui/sources/show_import_window.h"
#include "ui/sources/text_source_window.h"

class QAbstractButton;

namespace pixora::ui {

class animation_page : public QWidget, public animation_host {
    Q_OBJECT
  public:
    animation_page(workspace& ws, QWidget* parent);
    ~animation_page() override;

    // animation_host
    workspace& ws() override { return ws_; }
    frames_view& frames() override { return *timeline_; }
    std::int64_t current_frame() const override { return timeline_->d_frames(); }
    void preview_lamps() override { preview_->preview_lamps(); }
    void preview_cells(std::span<const std::uint8_t> cells) override {
        preview_->preview_cells(cells);
    }
    void end_captures() override;

    // A project was created, opened or reset: frame 0, one layer row, the
    // counters shown, the preview centred.
    void project_changed();
    // play_timer_ off and the preview redrawn with its outline.
    void stop_playback();
    // Before the project changes or closes: every source window closes, so
    // each capture or import ends while its project is still open and what
    // it stored is counted and committed there.
    void stop_sources();
    bool playing() const { return play_timer_.isActive(); }

    // The tool bar: "全显", "删除", "加倍", "撤销", "视频", "截屏", "效果", "文字".
    void on_show_all_clicked();
    void on_delete_clicked();
    void on_multiply_clicked();
    // "撤销": the last delete or multiply taken back, or the user told why not.
    void on_undo_clicked();
    void on_video_clicked();
    void on_screen_clicked();
    void on_effect_clicked();
    void on_text_clicked();
    // "视频" after its dialog: the source for the file's extension.
    void open_media(const std::filesystem::path& file);
    const std::filesystem::path& fmov_path() const { return fmov_path_; }

    // Sources that arrive with windows of their own.
    std::function<void(const std::filesystem::path&)> open_flash;
    std::function<void(const std::filesystem::path&)> open_video;
    std::function<void()> open_screen;
    // "全显" also re-centres the design view, which the main window owns.
    std::function<void()> recentre_design;

    timeline_panel* timeline() { return timeline_; }
    preview_panel* preview() { return preview_; }
    delete_frames_dialog* delete_dialog() { return delete_dialog_; }
    multiply_frames_dialog* multiply_dialog() { return multiply_dialog_; }
    colour_effect_window* effect_window() { return effect_window_; }
    text_source_window* text_window() { return text_window_; }
    show_import_window* import_window() { return import_window_; }

  signals:
    // The cell under the pointer on the preview, for the main status label.
    void status_changed(const QString& text);
    void cancelled();

  private:
    void on_tick();
    void play();
    // Playback off and the slider at the last frame, before a source opens.
    void ready_for_source();
    void show_window(QWidget* w);

    workspace& ws_;
    std::filesystem::path fmov_path_;
    QTimer play_timer_;
    timeline_panel* timeline_ = nullptr;
    preview_panel* preview_ = nullptr;
    delete_frames_dialog* delete_dialog_ = nullptr;
    multiply_frames_dialog* multiply_dialog_ = nullptr;
    colour_effect_window* effect_window_ = nullptr;
    text_source_window* text_window_ = nullptr;
    show_import_window* import_window_ = nullptr;
};

// The main window's tool bar buttons of the animation page, wired to the
// page's actions and enabled.
void connect_animation_toolbar(animation_page& page, const button_lookup& button);

}  // namespace pixora::ui
