#include "ui/sources/video_preview.h"

#include <QPainter>

namespace pixora::ui {

video_preview::video_preview(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(160, 90);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void video_preview::show_picture(const bitmap_view& picture) {
    if (picture.empty()) {
        clear();
        return;
    }
    // The fourth byte of a decoded pixel means nothing: show it opaque.
    picture_ = QImage(reinterpret_cast<const uchar*>(picture.data()), picture.width(),
                      picture.height(), picture.stride_bytes(), QImage::Format_RGB32)
                   .copy();
    update();
}

void video_preview::clear() {
    picture_ = QImage();
    update();
}

QRect video_preview::picture_rect() const {
    if (picture_.isNull()) {
        return {};
    }
    const QSize fitted = picture_.size().scaled(size(), Qt::KeepAspectRatio);
    return {QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted};
}

void video_preview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kSkyBlue);
    if (!picture_.isNull()) {
        // One picture pixel is one lamp: blocks show what the lamps get.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(picture_rect(), picture_);
    }
}

}  // namespace pixora::ui
