// The design canvas: the dark-blue background, the overlay layer with rubber
// bands and previews, and the design image with lamps, frame and wiring lines
// on top. The core draws into both images through bitmap_view; this widget
// forwards pointer and wheel events to the dispatcher as integer points.
#pragma once

#include <QImage>
#include <QWidget>

#include "layout/bitmap_view.h"

class QLabel;

namespace pixora {
class canvas_dispatcher;
class workspace;
}  // namespace pixora

namespace pixora::ui {

class design_canvas : public QWidget {
    Q_OBJECT
  public:
    design_canvas(workspace& ws, canvas_dispatcher& d, QWidget* parent = nullptr);

    const QImage& canvas_image() const { return canvas_; }
    const QImage& overlay_image() const { return overlay_; }
    QLabel* size_text() const { return txt1_; }
    // The design image as the core draws into it.
    bitmap_view canvas_view();

    // Redraws lamps, frame and wiring lines through the core, then repaints.
    void redraw();
    // Shows what the dispatcher reports (the size text) and repaints.
    void refresh();

  signals:
    // After every pointer or wheel event, so the window can follow the tool.
    void pointer_handled();

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

  private:
    void allocate(QSize size);
    template <class F>
    void handle(F&& f);

    workspace& ws_;
    canvas_dispatcher& d_;
    QImage canvas_;   // the design picture
    QImage overlay_;  // img_layer4
    QLabel* txt1_ = nullptr;
    int wheel_rest_ = 0;
};

}  // namespace pixora::ui
