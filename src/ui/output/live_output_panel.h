// The output page's live area: "播放" plays the frames to the controllers
// over E1.31 or Art-Net and draws the frame being sent, with the packets
// each controller got; "停止" stops and blacks out. Its bar opens the output
// settings and exports the show as an FSEQ file.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "editing/workspace.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace pixora {
class live_sender;
}

namespace pixora::ui {

class output_settings_dialog;

class live_output_panel : public QWidget {
    Q_OBJECT
  public:
    live_output_panel(workspace& ws, QWidget* parent);
    ~live_output_panel() override;
    void apply_language(language l);

    // "播放": starts live output of every frame, looping. False when nothing
    // could start (the reason was shown).
    bool on_play_clicked();
    // "停止": stops and sends every universe a blackout.
    void on_stop_clicked();
    // Asks for a file and exports the show; false when cancelled or failed
    // (the failure was shown).
    bool on_export_fseq_clicked();
    void on_settings_clicked();

    bool playing() const;
    // The animation page's frame while its preview plays, else -1. With
    // "随动画播放" checked, its play button drives the output.
    std::function<std::int64_t()> animation_frame;
    QCheckBox* follow_box() { return follow_box_; }
    QLabel* status_label() { return status_label_; }
    QLabel* preview_label() { return preview_label_; }
    QPushButton* settings_button() { return settings_button_; }
    QPushButton* fseq_button() { return fseq_button_; }
    output_settings_dialog* settings_dialog() { return settings_dialog_; }
    // Refreshes the preview and the counts (also run by the poll timer).
    void on_poll_timer();

  private:
    bool start_sender(bool follow);
    void follow_animation();
    void draw_frame(std::int64_t k);
    void show_status(const QString& text);

    workspace& ws_;
    std::unique_ptr<live_sender> sender_;
    QTimer* poll_timer_ = nullptr;
    QLabel* preview_label_ = nullptr;
    QLabel* status_label_ = nullptr;
    QPushButton* settings_button_ = nullptr;
    QPushButton* fseq_button_ = nullptr;
    QCheckBox* follow_box_ = nullptr;
    bool following_ = false;  // the sender was started by the animation's play
    output_settings_dialog* settings_dialog_ = nullptr;
    std::int64_t drawn_frame_ = -1;
};

}  // namespace pixora::ui
