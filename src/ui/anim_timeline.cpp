/*
 * Builds the timeline panel: a bar with play and stop buttons, the frame slider and two labels,
 * then a ruler image, a layer panel and a frame strip image, all drawn from the shared timeline
 * state tl_. The slider holds the current position. TrackBar1Change updates tl_, the frame label,
 * the ruler numbers and the strip cursor, then emits frame_changed. Code that moves the slider
 * with its signals blocked calls TrackBar1Change itself when the value changed. Clicks on the
 * strip ask tl_ which frame was hit and move the slider there.
 */
#include "ui/animation/timeline_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <climits>

#include "frames/timeline_draw.h"

namespace pixora::ui {

namespace {

const QColor kTimelineBackground(32, 34, 40);
// The frame number and the total: light text on the timeline's own dark
// ground, whatever the page behind them and the platform's palette are.
const QString kLabelStyle = QStringLiteral(
    "QLabel, QLabel:disabled { color: #d6dbe2; background: rgb(32, 34, 40);"
    " padding: 1px 6px; border-radius: 3px; }");

int to_slider(std::int64_t v) {
    // Frame numbers are 64-bit but QSlider holds an int, so values are clamped: 3000000000 becomes
    // 2147483647, while -5 stays -5.
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

}  // namespace

anim_timeline::anim_timeline(workspace& ws, QWidget* parent) : QWidget(parent), ws_(ws) {
    Image4 = new bitmap_widget(QSize(kStripWidth, kRulerHeight),
                               bitmap_widget::sizing::follow_widget, kTimelineBackground, this);
    Image4->setFixedHeight(kRulerHeight);
    Image3 = new bitmap_widget(QSize(kStripWidth, kStripHeight),
                               bitmap_widget::sizing::follow_widget, kTimelineBackground, this);
    Image3->setFixedHeight(kStripHeight);
    Image3->setCursor(Qt::PointingHandCursor);
    layers_ = new anim_layer_panel(ws_, tl_, this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(1);
    grid->addLayout(make_bar(), 0, 0, 1, 2);
    grid->addWidget(Image4, 1, 1);
    grid->addWidget(layers_, 2, 0);
    grid->addWidget(Image3, 2, 1);
    grid->setColumnStretch(1, 1);

    Image3->on_press = [this](QMouseEvent* e) { Image3MouseDown(e); };
    Image3->on_resized = [this] { redraw(); };
    // A resized ruler is redrawn in full from tl_.
    Image4->on_resized = [this] { draw_ruler(Image4->view(), tl_, ruler_part::full); };
    connect(TrackBar1, &QSlider::valueChanged, this, &anim_timeline::TrackBar1Change);
    // Layer changes redraw the strip and are passed on, so the page can redraw the preview.
    layers_->on_changed = [this] {
        draw_strip_and_cursor();
        emit layers_changed();
    };
    reset();
}

QLayout* anim_timeline::make_bar() {
    auto* bar = new QHBoxLayout;
    SpeedButton7 = new QToolButton(this);
    SpeedButton7->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    SpeedButton7->setObjectName(QStringLiteral("SpeedButton7"));
    SpeedButton6 = new QToolButton(this);
    SpeedButton6->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    SpeedButton6->setObjectName(QStringLiteral("SpeedButton6"));
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    Label4 = new QLabel(QStringLiteral("0"), this);
    Label4->setMinimumWidth(60);
    Label3 = new QLabel(QString::fromUtf8("总拍数 :"), this);
    Label3->setMinimumWidth(140);
    for (QLabel* label : {Label4, Label3}) {
        label->setStyleSheet(kLabelStyle);
    }
    bar->addWidget(SpeedButton7);
    bar->addWidget(SpeedButton6);
    bar->addWidget(TrackBar1, 1);
    bar->addWidget(Label4);
    bar->addWidget(Label3);
    return bar;
}

void anim_timeline::set_slider_max(std::int64_t max) {
    // Without frames the slider rests at -1, shown as frame "0".
    const QSignalBlocker quiet(TrackBar1);
    const int old = TrackBar1->value();
    // With max below 0 the range is [max, max], so -1 gives [-1, -1] and forces the value to -1;
    // otherwise the range is [0, max].
    TrackBar1->setRange(max < 0 ? to_slider(max) : 0, to_slider(max));
    // Signals are blocked, so a value moved by the new range is passed on by calling
    // TrackBar1Change once.
    if (TrackBar1->value() != old) {
        TrackBar1Change(TrackBar1->value());
    }
}

void anim_timeline::set_total_label(const std::string& text) {
    Label3->setText(QString::fromStdString(text));
}

void anim_timeline::redraw_strip() {
    draw_strip_and_cursor();
}

void anim_timeline::draw_strip_and_cursor() {
    draw_strip(Image3->view(), tl_, ws_.counters());
    draw_cursor(Image3->view(), tl_);
    Image3->update();
}

void anim_timeline::redraw() {
    // The strip width is taken from the image first, so the ruler and strip below use the current
    // size.
    tl_.set_strip_width(Image3->image().width());
    draw_ruler(Image4->view(), tl_, ruler_part::full);
    Image4->update();
    draw_strip_and_cursor();
}

void anim_timeline::reset() {
    tl_.reset();
    tl_.set_strip_width(Image3->image().width());
    layers_->refresh();
    {
        // The range and value are set silently; the explicit TrackBar1Change below then refreshes
        // the label and drawing even when the value did not change.
        const QSignalBlocker quiet(TrackBar1);
        TrackBar1->setRange(0, 0);
        TrackBar1->setValue(0);
    }
    update_Frames_redis(ws_.counters(), *this);
    TrackBar1Change(TrackBar1->value());
    redraw();
}

void anim_timeline::clear_ruler_lower_band() {
    draw_ruler(Image4->view(), tl_, ruler_part::lower_band);
    Image4->update();
}

std::int64_t anim_timeline::slider_value() const {
    return TrackBar1->value();
}

void anim_timeline::set_slider_value(std::int64_t value) {
    TrackBar1->setValue(to_slider(value));
}

void anim_timeline::slider_to_end() {
    TrackBar1->setValue(TrackBar1->maximum());
}

void anim_timeline::step_forward() {
    const int v = TrackBar1->value();
    // Past the last frame the slider wraps to 0; with maximum 9, a value of 9 steps to 0.
    TrackBar1->setValue(v >= TrackBar1->maximum() ? 0 : v + 1);
}

void anim_timeline::TrackBar1Change(int value) {
    // tl_ is updated first because the label, ruler and cursor drawn next all read from it.
    tl_.slider_changed(value);
    Label4->setText(QString::fromStdString(tl_.current_frame_label()));
    draw_ruler(Image4->view(), tl_, ruler_part::numbers);
    Image4->update();
    draw_strip_and_cursor();
    emit frame_changed(value);
}

void anim_timeline::Image3MouseDown(QMouseEvent* event) {
    // Only the left button selects a frame, and a click that hits no frame changes nothing.
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const std::optional<std::int64_t> hit =
        tl_.strip_click(pixel_of(event->position()).x, ws_.counters());
    if (!hit) {
        return;
    }
    draw_strip_and_cursor();
    // setValue emits nothing when the value is unchanged, so frame_changed is sent directly so
    // that the preview still redraws.
    if (TrackBar1->value() != to_slider(*hit)) {
        TrackBar1->setValue(to_slider(*hit));
    } else {
        emit frame_changed(*hit);
    }
}

}  // namespace pixora::ui
