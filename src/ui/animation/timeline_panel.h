// The timeline of the animation page: the numbered ruler (ruler_), the strip
// of frame cells with one row per channel layer (strip_), the frame slider
// (slider_) with the current-frame label (frame_label_) and the total label
// (total_label_), the layer panel, and the play and stop buttons. It is the view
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

class timeline_panel : public QWidget, public frames_view {
    Q_OBJECT
  public:
    static constexpr int kStripWidth = 770;
    static constexpr int kStripHeight = 63;

    timeline_panel(workspace& ws, QWidget* parent);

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
    QSlider* slider() { return slider_; }
    QLabel* frame_label() { return frame_label_; }
    QLabel* total_label() { return total_label_; }
    bitmap_widget* strip() { return strip_; }
    bitmap_widget* ruler() { return ruler_; }
    layer_panel* layers() { return layers_; }
    QToolButton* play_button() { return play_button_; }
    QToolButton* stop_button() { return stop_button_; }

  signals:
    // The slider moved to another frame.
    void frame_changed(qint64 frame);
    // The selected layer or the rows shown changed.
    void layers_changed();

  private:
    void on_slider_moved(int value);
    void on_strip_pressed(QMouseEvent* event);
    void draw_strip_and_cursor();
    QLayout* make_bar();

    workspace& ws_;
    timeline tl_;
    bitmap_widget* ruler_ = nullptr;  // ruler
    bitmap_widget* strip_ = nullptr;  // strip
    QSlider* slider_ = nullptr;
    QLabel* frame_label_ = nullptr;  // current frame, 1-based
    QLabel* total_label_ = nullptr;  // total
    layer_panel* layers_ = nullptr;
    QToolButton* play_button_ = nullptr;  // play
    QToolButton* stop_button_ = nullptr;  // stop
};

}  // namespace pixora::ui
