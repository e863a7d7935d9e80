/*
 * Draws the three layer rectangles and turns clicks on them, and on the add and remove buttons,
 * into timeline operations on the selected channel layer stored in the design canvas. Each change
 * reads that value, lets the timeline update it, writes it back, refreshes the rectangles and
 * calls on_changed. refresh first passes the stored value through the timeline's select_layer,
 * then asks the timeline for each rectangle's visibility and outline.
 */
#include "ui/animation/layer_panel.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/animation/animation_host.h"

namespace pixora::ui {

namespace {

constexpr int kRectWidth = 60;
constexpr int kRectHeight = 18;
constexpr int kHoverShift = 1;

}  // namespace

layer_rect_widget::layer_rect_widget(const QString& caption, QWidget* parent)
    : QWidget(parent), caption_(caption) {
    // One extra pixel of width holds the hover shift, so the box never leaves the widget: 60 + 1 =
    // 61 by 18.
    setFixedSize(kRectWidth + kHoverShift, kRectHeight);
    setCursor(Qt::PointingHandCursor);
}

void layer_rect_widget::set_outline(argb colour) {
    outline_ = colour;
    update();
}

void layer_rect_widget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The hover shift is drawn inside the widget, so that the layout around
    // it does not move.
    const QRect box(hovered_ ? kHoverShift : 0, 0, kRectWidth - 1, kRectHeight - 1);
    p.setPen(QPen(QColor::fromRgba(outline_), 2));
    p.setBrush(QColor(40, 40, 48));
    // The top and left edges move in one pixel, so the 2-pixel pen, drawn centred on the edge,
    // stays inside the widget.
    p.drawRect(box.adjusted(1, 1, 0, 0));
    p.setPen(QColor(230, 230, 230));
    p.drawText(box, Qt::AlignCenter, caption_);
}

void layer_rect_widget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && on_click) {
        on_click();
    }
}

void layer_rect_widget::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    hovered_ = true;
    update();
}

void layer_rect_widget::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    hovered_ = false;
    update();
}

layer_panel::layer_panel(workspace& ws, timeline& tl, QWidget* parent)
    : QWidget(parent), ws_(ws), tl_(tl) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 1, 2, 1);
    column->setSpacing(2);
    const char* captions[] = {"RGB", "W", "Y"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new layer_rect_widget(QString::fromLatin1(captions[i]), this);
        // The object names run Rectangle5 to Rectangle7 for RGB, W and Y.
        r->setObjectName(QStringLiteral("Rectangle%1").arg(5 + i));
        // Rectangle i asks the timeline to select layer i; i is captured by value, so each
        // rectangle keeps its own index.
        r->on_click = [this, i] { change([this, i](std::uint8_t& p) { tl_.select_layer(i, p); }); };
        rects_[std::size_t(i)] = r;
        column->addWidget(r);
    }
    auto* buttons = new QHBoxLayout;
    add_button_ = new QToolButton(this);
    add_button_->setText(QStringLiteral("+"));
    remove_button_ = new QToolButton(this);
    remove_button_->setText(QStringLiteral("-"));
    buttons->addWidget(add_button_);
    buttons->addWidget(remove_button_);
    column->addLayout(buttons);
    column->addStretch(1);
    connect(add_button_, &QToolButton::clicked, this,
            [this] { change([this](std::uint8_t& p) { tl_.layer_add(p); }); });
    connect(remove_button_, &QToolButton::clicked, this,
            [this] { change([this](std::uint8_t& p) { tl_.layer_remove(p); }); });
    refresh();
}

void layer_panel::change(const std::function<void(std::uint8_t&)>& op) {
    // The canvas value is narrowed to 8 bits and passed to op by reference, so whatever op changes
    // is written back to the canvas.
    std::uint8_t selected = static_cast<std::uint8_t>(channel_mode(ws_));
    op(selected);
    set_channel_mode(ws_, selected);
    // refresh runs before on_changed, so listeners see the rectangles already updated.
    refresh();
    if (on_changed) {
        on_changed();
    }
}

void layer_panel::refresh() {
    std::uint8_t selected = static_cast<std::uint8_t>(channel_mode(ws_));
    // A selected layer beyond the rows shown comes back onto the last row.
    tl_.select_layer(selected, selected);
    set_channel_mode(ws_, selected);
    for (int i = 0; i < 3; ++i) {
        // The timeline decides each rectangle's visibility and outline from its index and the
        // selected layer.
        const layer_rect state = tl_.rect_state(i, selected);
        rects_[std::size_t(i)]->setVisible(state.visible);
        rects_[std::size_t(i)]->set_outline(state.outline);
    }
}

}  // namespace pixora::ui
