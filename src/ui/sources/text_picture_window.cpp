/*
 * Shows a black tool window that paints the last picture given to show_picture, stretched over the
 * whole client area. show_out_of_sight sizes it to the picture and puts it past the primary
 * screen's work area before showing it, so it exists and paints without being seen.
 */
#include "ui/sources/text_picture_window.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace pixora::ui {

text_picture_window::text_picture_window(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setWindowTitle(QString::fromUtf8("文字"));
    setAttribute(Qt::WA_TranslucentBackground, false);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
}

void text_picture_window::show_out_of_sight(QSize client) {
    // expandedTo keeps the size at least 1x1, even when it is asked for zero or a negative size.
    resize(client.expandedTo(QSize(1, 1)));
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        move(screen->availableGeometry().bottomRight() + QPoint(100, 100));
    }
    show();
}

void text_picture_window::show_picture(const QImage& picture) {
    picture_ = picture;
    update();
}

void text_picture_window::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!picture_.isNull()) {
        painter.drawImage(rect(), picture_);
    }
}

}  // namespace pixora::ui
