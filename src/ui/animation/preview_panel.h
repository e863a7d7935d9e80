// The preview of the animation page (picture_ on black): the lamps in the
// colours of the frame under the timeline slider, with its own zoom (wheel)
// and offset (middle-button drag). The drawing and the pointer rules are the
// core's (animation_preview); this widget holds the bitmap and passes the
// events on.
#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>
#include <span>

#include "editing/animation_preview.h"
#include "ui/common/bitmap_widget.h"
#include "ui/common/tool_prompts.h"

namespace pixora::ui {

class preview_panel : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kInitialWidth = 881;
    static constexpr int kInitialHeight = 346;

    preview_panel(workspace& ws, QWidget* parent);

    animation_preview& core() { return core_; }
    bitmap_widget* image() { return picture_; }

    void slider_changed(std::int64_t frame);
    void play();
    void stop();
    bool playing() const { return core_.playing(); }
    // One playback step: shows the frame and gives the slider's next value;
    // nothing when showing failed (the failure was reported, playback stops).
    std::optional<std::int64_t> tick();

    void preview_lamps();
    // Throws when the cells do not fit the grid; the caller reports it.
    void preview_cells(std::span<const std::uint8_t> cells);
    void show_all();
    QString status_text() const { return QString::fromStdString(core_.status_text()); }

  signals:
    // The cell under the pointer: "[r行 , c列]" or "[行 列 无效]".
    void status_changed(const QString& text);
    // A right click cancelled the design tool and emptied the selection.
    void cancelled();

  private:
    // Runs a core call, reports a failure, and repaints.
    bool run(const std::function<void()>& work);
    void on_pressed(QMouseEvent* event);
    void on_moved(QMouseEvent* event);
    void on_released(QMouseEvent* event);
    void on_wheel(QWheelEvent* event);

    animation_preview core_;
    bitmap_widget* picture_ = nullptr;
};

}  // namespace pixora::ui
