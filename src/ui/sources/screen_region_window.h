// The region window of the screen source (screen_region_window): a frameless window that
// stays on top, shows the part of the screen it covers through its middle,
// is dragged by its gradient title strip and resized by the grip in its
// bottom-right corner. The rectangle it covers is what gets recorded.
#pragma once

#include <QWidget>
#include <functional>

class QSizeGrip;

namespace pixora::ui {

class screen_region_window : public QWidget {
    Q_OBJECT
  public:
    explicit screen_region_window(QWidget* parent = nullptr);

    // Hears (h, w, l, t) after a drag by the title strip ends and after a
    // resize: the capture window's updat_show.
    std::function<void(int h, int w, int l, int t)> region_changed;

    // Client width and height; left + 1 and top + 1 in screen pixels.
    int w = 0;
    int h = 0;
    int l = 0;
    int t = 0;

    QWidget* title_strip() { return Rectangle1; }
    QSizeGrip* size_grip() { return grip_; }

    // The title strip's drag, in screen coordinates.
    void drag_started(QPoint global);
    void dragged_to(QPoint global);
    void drag_ended();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    void refresh_region();
    void tell_region();
    void update_mask();
    QRect middle() const;

    QWidget* Rectangle1 = nullptr;
    QSizeGrip* grip_ = nullptr;
    QPoint grab_offset_;
    bool dragging_ = false;
};

}  // namespace pixora::ui
