/*
 * Owns an ARGB32 QImage that callers draw into through view(), and paints it over the background
 * colour. Pointer, wheel and hover events are forwarded to optional std::function callbacks; an
 * event whose callback is unset is ignored. With follow_widget sizing the image is recreated blank
 * at each new widget size, and on_resized lets the owner redraw it. With fixed sizing the widget
 * is locked to the image's size.
 */
#include "ui/common/bitmap_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace pixora::ui {

bitmap_widget::bitmap_widget(QSize size, sizing how, QColor background, QWidget* parent)
    : QWidget(parent), sizing_(how), background_(background) {
    image_ = QImage(size, QImage::Format_ARGB32);
    image_.fill(Qt::transparent);
    // The widget is marked opaque only for a fully opaque background, because only then does
    // paintEvent cover every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent, background_.alpha() == 255);
    if (how == sizing::fixed) {
        setFixedSize(size);
    } else {
        // A follow_widget widget can be resized by layouts, but never below 10 by 10 pixels.
        setMinimumSize(QSize(10, 10));
        resize(size);
    }
}

bitmap_view bitmap_widget::view() {
    return view_of(image_);
}

void bitmap_widget::set_image(const QImage& picture) {
    QImage converted = picture.convertToFormat(QImage::Format_ARGB32);
    // Only a fixed widget rescales the incoming picture; a follow_widget widget keeps the
    // picture's own size until its next resize.
    if (sizing_ == sizing::fixed && converted.size() != image_.size()) {
        converted =
            converted.scaled(image_.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    image_ = std::move(converted);
    update();
}

void bitmap_widget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (background_.alpha() > 0) {
        painter.fillRect(rect(), background_);
    }
    painter.drawImage(0, 0, image_);
}

void bitmap_widget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // When the size is unchanged, the image is neither cleared nor is on_resized called.
    if (sizing_ != sizing::follow_widget || size() == image_.size()) {
        return;
    }
    image_ = QImage(size(), QImage::Format_ARGB32);
    image_.fill(Qt::transparent);
    if (on_resized) {
        on_resized();
    }
}

void bitmap_widget::mousePressEvent(QMouseEvent* event) {
    if (on_press) {
        on_press(event);
    }
}

void bitmap_widget::mouseMoveEvent(QMouseEvent* event) {
    if (on_move) {
        on_move(event);
    }
}

void bitmap_widget::mouseReleaseEvent(QMouseEvent* event) {
    if (on_release) {
        on_release(event);
    }
}

void bitmap_widget::wheelEvent(QWheelEvent* event) {
    if (on_wheel) {
        on_wheel(event);
    }
}

void bitmap_widget::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (on_hover) {
        on_hover(true);
    }
}

void bitmap_widget::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (on_hover) {
        on_hover(false);
    }
}

}  // namespace pixora::ui
