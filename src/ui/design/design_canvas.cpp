/*
 * Hosts the two ARGB images the core draws into and turns Qt's pointer, wheel and resize events
 * into dispatcher calls. Every event handler goes through handle, which runs the call under
 * guarded, updates the size-text label from the dispatcher, repaints and emits pointer_handled.
 * The images are reallocated on each resize and their views handed to the dispatcher again,
 * because a bitmap_view stays valid only while its picture keeps its size.
 */
#include "ui/design/design_canvas.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cstdlib>
#include <optional>

#include "editing/canvas_dispatcher.h"
#include "editing/canvas_redraw.h"
#include "editing/workspace.h"
#include "ui/common/guard.h"
#include "ui/common/mouse_buttons.h"
#include "ui/common/qt_pixels.h"

namespace pixora::ui {

namespace {

constexpr int kWheelNotch = 120;

}  // namespace

design_canvas::design_canvas(workspace& ws, canvas_dispatcher& d, QWidget* parent)
    : QWidget(parent), ws_(ws), d_(d) {
    setObjectName(QStringLiteral("Image1"));
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    // paintEvent fills every pixel of the damaged area, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    txt1_ = new QLabel(this);
    txt1_->setObjectName(QStringLiteral("txt1"));
    txt1_->setStyleSheet(QStringLiteral(
        "QLabel { color: #80ff80; background: rgba(0, 0, 36, 200); padding: 1px 4px; }"));
    // The label sits over the canvas; letting the mouse through keeps pointer events reaching the
    // canvas underneath.
    txt1_->setAttribute(Qt::WA_TransparentForMouseEvents);
    txt1_->hide();
    allocate(QSize(400, 300));
}

bitmap_view design_canvas::canvas_view() {
    return view_of(canvas_);
}

void design_canvas::allocate(QSize size) {
    // At least 1 x 1, so a zero-sized widget still gets real images and non-empty views.
    const QSize s = size.expandedTo(QSize(1, 1));
    canvas_ = QImage(s, QImage::Format_ARGB32);
    overlay_ = QImage(s, QImage::Format_ARGB32);
    canvas_.fill(Qt::transparent);
    overlay_.fill(Qt::transparent);
    d_.set_surfaces(view_of(canvas_), view_of(overlay_));
}

void design_canvas::resizeEvent(QResizeEvent*) {
    // Allocated before the dispatcher redraws, so the redraw lands on the new surfaces.
    allocate(size());
    handle([&] {
        ws_.set_design_surface(static_cast<float>(width()), static_cast<float>(height()));
        d_.redraw();
    });
}

void design_canvas::redraw() {
    // Unlike handle, this sends no pointer_handled signal afterwards.
    guarded(this, [&] { d_.redraw(); });
    refresh();
}

void design_canvas::refresh() {
    const pixora::size_text& t = d_.txt1();
    txt1_->setVisible(t.visible);
    if (t.visible) {
        txt1_->setText(QString::fromStdString(t.text));
        txt1_->adjustSize();
        txt1_->move(t.position.x, t.position.y);
        txt1_->raise();
    }
    update();
}

template <class F>
void design_canvas::handle(F&& f) {
    guarded(this, std::forward<F>(f));
    refresh();
    emit pointer_handled();
}

void design_canvas::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QRect r = e->rect();
    p.fillRect(r, QColor(0, 0, 36));  // img_layer0, the background
    // The overlay goes below the design image, and the transparent parts of the design image let
    // it show through.
    p.drawImage(r, overlay_, r);
    p.drawImage(r, canvas_, r);
}

void design_canvas::mousePressEvent(QMouseEvent* e) {
    if (const auto b = button_of(e->button())) {
        handle([&] { d_.press(*b, pixel_of(e->position())); });
    }
}

void design_canvas::mouseMoveEvent(QMouseEvent* e) {
    handle([&] { d_.move(pixel_of(e->position())); });
}

void design_canvas::mouseReleaseEvent(QMouseEvent* e) {
    if (const auto b = button_of(e->button())) {
        handle([&] { d_.release(*b, pixel_of(e->position())); });
    }
}

void design_canvas::wheelEvent(QWheelEvent* e) {
    // Fine-grained wheels and touchpads send small steps; they add up to a
    // notch instead of each being too small to zoom.
    const int delta = e->angleDelta().y();
    // Steps of 100 or more go straight through and drop any collected rest. Smaller ones add up:
    // three 40-unit steps reach 120 and send one wheel(120), two 80s send wheel(160), and opposite
    // steps cancel out.
    if (std::abs(delta) >= 100) {
        wheel_rest_ = 0;
        handle([&] { d_.wheel(delta); });
    } else {
        wheel_rest_ += delta;
        if (std::abs(wheel_rest_) >= kWheelNotch) {
            const int step = wheel_rest_;
            wheel_rest_ = 0;
            handle([&] { d_.wheel(step); });
        }
    }
    e->accept();
}

}  // namespace pixora::ui
