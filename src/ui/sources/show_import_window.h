// The show-file import window (show_import_window, "*.QK / *.TOL"): a smooth preview of
// the pictures of a ".qk" or ".tol" file, start and end sliders with number
// boxes, a progress bar, and "采集" that stores the range as frames.
//
// The import runs in short batches from a timer, so the window keeps
// painting its progress and "暂停" can stop it; a second "采集" goes on from
// the next picture. One import is one run into the project open when "采集"
// was pressed: "暂停", the end, closing the window or a project change
// commits what it stored.
#pragma once

#include <QTimer>
#include <filesystem>
#include <memory>

#include "sources/show_import.h"
#include "ui/animation/animation_host.h"
#include "ui/common/bitmap_widget.h"
#include "ui/common/tool_window.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QSpinBox;

namespace pixora::ui {

class show_import_window : public tool_window {
    Q_OBJECT
  public:
    show_import_window(animation_host& host, QWidget* parent);
    void apply_language(language l) override;

    // Loads the show file (fmov_path) and shows the window; a file that
    // cannot be used is reported and the window stays closed.
    bool show_for(const std::filesystem::path& file);

    bool has_file() const { return import_.is_open(); }
    bool importing() const { return timer_.isActive(); }
    // Ends a running import: what it stored stays counted and is committed.
    void stop_import();
    // "暂停": the import ends and a second "采集" goes on from the next picture.
    void pause_import();
    void end_capture() override { pause_import(); }
    QSlider* start_slider() { return start_slider_; }
    QSlider* end_slider() { return end_slider_; }
    QSpinBox* start_box() { return start_box_; }
    QSpinBox* end_box() { return end_box_; }
    QProgressBar* progress() { return ProgressBar1; }
    bitmap_widget* preview() { return preview_; }
    QPushButton* import_button() { return import_button_; }
    QPushButton* pause_button() { return pause_button_; }
    QPushButton* close_button() { return close_button_; }

  private:
    language ui_language() const override { return host_.ws().ui_language(); }
    void prepare() override;
    void make_controls();
    void hideEvent(QHideEvent* event) override;
    bool openfile();
    void closefile();
    void bofang(int picture);
    void link(QSlider* slider, QSpinBox* box);
    void on_import_clicked();
    void import_batch();
    void finish_import();

    animation_host& host_;
    show_import import_;
    std::unique_ptr<capture_run> run_;  // the import under way
    std::filesystem::path fmov_path_;
    QTimer timer_;
    int next_ = 0;  // next picture to store, 1-based
    int last_ = 0;
    bitmap_widget* preview_ = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QSlider* start_slider_ = nullptr;  // start
    QSlider* end_slider_ = nullptr;    // end
    QSpinBox* start_box_ = nullptr;
    QSpinBox* end_box_ = nullptr;
    QLabel* start_label_ = nullptr;         // "开始："
    QLabel* end_label_ = nullptr;           // "结束："
    QPushButton* import_button_ = nullptr;  // "采集"
    QPushButton* pause_button_ = nullptr;   // "暂停"
    QPushButton* close_button_ = nullptr;   // "关闭"
};

}  // namespace pixora::ui
