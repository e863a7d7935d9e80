// The timeline of the animation page: the numbered ruler (Image4), the strip
// of frame cells with one row per channel layer (Image3), the frame slider
// (TrackBar1) with the current-frame label (Label4) and the total label
// (Label3), the layer panel, and the play and stop buttons. It is the view
// every frame writer refreshes (update_Frames_redis).
#pragma once

#include <QWidget>
#include <cstdint>

#include "editing/workspace.h"
#include "frames/frame_counters.h"
#include "frames/timeline.h"
#include "ui/animation/layer_panel.h"
#include "ui/common/bitmap_widget.h"

class QLabel;
class QSlider;
class QToolButton;

namespace pixora::ui {

class anim_timeline : public QWidget, public frames_view {
    Q_OBJECT
  public:
    static constexpr int kStripWidth = 770;
    static constexpr int kStripHeight = 63;

    anim_timeline(workspace& ws, QWidget* parent);

    // frames_view: the refresh after every change of the frame file.
    void set_slider_max(std::int64_t max) override;
    void set_total_label(const std::string& text) override;
    void redraw_strip() override;

    // Back to frame 0 with one layer row (a project was opened or created),
    // then the refresh.
    void reset();
    // Ruler, strip and cursor drawn anew (after a resize or a re-centre).
    void redraw();
    // Clears the tick band of the ruler (the text source is opened).
    void clear_ruler_lower_band();

    std::int64_t d_frames() const { return tl_.d_frames(); }
    std::int64_t slider_value() const;
    void set_slider_value(std::int64_t value);
    void slider_to_end();
    // One playback step: the next frame, or frame 0 after the last one.
    void step_forward();

    const timeline& model() const { return tl_; }
    QSlider* slider() { return TrackBar1; }
    QLabel* frame_label() { return Label4; }
    QLabel* total_label() { return Label3; }
    bitmap_widget* strip() { return Image3; }
    bitmap_widget* ruler() { return Image4; }
    anim_layer_panel* layers() { return layers_; }
    QToolButton* play_button() { return SpeedButton7; }
    QToolButton* stop_button() { return SpeedButton6; }

  signals:
    // The slider moved to another frame.
    void frame_changed(qint64 frame);
    // The selected layer or the rows shown changed.
    void layers_changed();

  private:
    void TrackBar1Change(int value);
    void Image3MouseDown(QMouseEvent* event);
    void draw_strip_and_cursor();
    QLayout* make_bar();

    workspace& ws_;
    timeline tl_;
    bitmap_widget* Image4 = nullptr;  // ruler
    bitmap_widget* Image3 = nullptr;  // strip
    QSlider* TrackBar1 = nullptr;
    QLabel* Label4 = nullptr;  // current frame, 1-based
    QLabel* Label3 = nullptr;  // total
    anim_layer_panel* layers_ = nullptr;
    QToolButton* SpeedButton7 = nullptr;  // play
    QToolButton* SpeedButton6 = nullptr;  // stop
};

}  // namespace pixora::ui
