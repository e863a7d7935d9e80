// An image control whose 32-bit ARGB picture the core draws into directly
// (through a bitmap_view), painted over a background colour. Pointer events
// go to callbacks, so one class serves the preview, the timeline and the
// pictures of the effect windows.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

#include "layout/bitmap_view.h"
#include "ui/common/qt_pixels.h"

class QMouseEvent;
class QWheelEvent;

namespace pixora::ui {

class bitmap_widget : public QWidget {
    Q_OBJECT
  public:
    enum class sizing {
        fixed,          // the picture keeps its size and so does the widget
        follow_widget,  // the picture is remade at the widget's size on resize
    };

    bitmap_widget(QSize size, sizing how, QColor background, QWidget* parent = nullptr);

    // The picture's pixels for the core's drawing; valid until the next resize.
    bitmap_view view();
    const QImage& image() const { return image_; }
    // Shows a picture made elsewhere (converted to ARGB32 at the widget's size
    // for a fixed widget, taken as it is otherwise).
    void set_image(const QImage& picture);

    std::function<void(QMouseEvent*)> on_press;
    std::function<void(QMouseEvent*)> on_move;
    std::function<void(QMouseEvent*)> on_release;
    std::function<void(QWheelEvent*)> on_wheel;
    std::function<void(bool inside)> on_hover;
    // After a follow_widget picture was remade (blank) at the new size.
    std::function<void()> on_resized;

    QSize sizeHint() const override { return image_.size(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    sizing sizing_;
    QColor background_;
    QImage image_;
};

}  // namespace pixora::ui
