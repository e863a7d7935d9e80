#include "ui/sources/screen_region_window.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QSizeGrip>

namespace pixora::ui {

namespace {

constexpr int kStripHeight = 16;
constexpr int kLine = 2;  // frame lines on the edges
constexpr int kGripSide = 16;
const QColor kLineColour(230, 40, 40);

// The gradient strip at the top by which the window is dragged.
class drag_strip : public QWidget {
  public:
    explicit drag_strip(screen_region_window& owner) : QWidget(&owner), owner_(owner) {
        setCursor(Qt::SizeAllCursor);
        setFixedHeight(kStripHeight);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, QColor(20, 60, 160));
        g.setColorAt(1, QColor(120, 180, 250));
        p.fillRect(rect(), g);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) {
            owner_.drag_started(e->globalPosition().toPoint());
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if ((e->buttons() & Qt::LeftButton) != 0) {
            owner_.dragged_to(e->globalPosition().toPoint());
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) {
            owner_.drag_ended();
        }
    }

  private:
    screen_region_window& owner_;
};

}  // namespace

screen_region_window::screen_region_window(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setMinimumSize(4 * kGripSide, kStripHeight + 2 * kGripSide);
    Rectangle1 = new drag_strip(*this);
    grip_ = new QSizeGrip(this);
    grip_->resize(kGripSide, kGripSide);
    // The designed place: the region "100,10" of "320x240".
    setGeometry(99, 9, 320, 240);
    refresh_region();
}

void screen_region_window::drag_started(QPoint global) {
    dragging_ = true;
    grab_offset_ = global - pos();
}

void screen_region_window::dragged_to(QPoint global) {
    if (dragging_) {
        move(global - grab_offset_);
    }
}

void screen_region_window::drag_ended() {
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    refresh_region();
    tell_region();
}

void screen_region_window::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kLineColour);
    // The middle is cut out of the window (see update_mask), so on the screen
    // it shows what lies below, with or without a compositor. Only a picture
    // of the window (which ignores the mask) shows this pattern there.
    p.fillRect(middle(), Qt::white);
    p.fillRect(middle(), QBrush(QColor(200, 200, 200), Qt::DiagCrossPattern));
}

void screen_region_window::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Rectangle1->setGeometry(0, 0, width(), kStripHeight);
    grip_->move(width() - grip_->width(), height() - grip_->height());
    update_mask();
    refresh_region();
    tell_region();
}

void screen_region_window::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    refresh_region();
    if (!dragging_) {
        // Moved by the window manager rather than the strip: the boxes follow.
        tell_region();
    }
}

QRect screen_region_window::middle() const {
    return {kLine, kStripHeight, width() - 2 * kLine, height() - kStripHeight - kLine};
}

void screen_region_window::update_mask() {
    const QRect grip(width() - kGripSide, height() - kGripSide, kGripSide, kGripSide);
    setMask(QRegion(rect()) - (QRegion(middle()) - QRegion(grip)));
}

void screen_region_window::refresh_region() {
    w = width();
    h = height();
    l = x() + 1;
    t = y() + 1;
}

void screen_region_window::tell_region() {
    if (region_changed) {
        region_changed(h, w, l, t);
    }
}

}  // namespace pixora::ui
