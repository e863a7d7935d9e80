/*
 * Builds the animation timeline: a control bar, a ruler bitmap and a strip bitmap over a timeline
 * model tl_, with a layer_panel to the left of the strip. The slider holds the current frame.
 * on_slider_moved passes the slider's value to tl_, updates the frame label, redraws the ruler
 * numbers, the strip and the cursor, and emits frame_changed. As a frames_view, the panel receives
 * the slider maximum, the total-label text and strip-redraw requests. reset clears tl_ and the
 * slider and then runs that refresh through update_Frames_redis. Clicks on the strip go through
 * tl_.strip_click and move the slider to the frame that was hit.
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

// This colour must stay equal to the background in kLabelStyle, so the labels blend into the ruler
// and the strip.
const QColor kTimelineBackground(32, 34, 40);
// The frame number and the total: light text on the timeline's own dark
// ground, whatever the page behind them and the platform's palette are.
const QString kLabelStyle = QStringLiteral(
    "QLabel, QLabel:disabled { color: #d6dbe2; background: rgb(32, 34, 40);"
    " padding: 1px 6px; border-radius: 3px; }");

// Clamps a 64-bit frame value into the int range a QSlider holds; for example, 3000000000 becomes
// 2147483647.
int to_slider(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

}  // namespace

timeline_panel::timeline_panel(workspace& ws, QWidget* parent) : QWidget(parent), ws_(ws) {
    ruler_ = new bitmap_widget(QSize(kStripWidth, kRulerHeight),
                               bitmap_widget::sizing::follow_widget, kTimelineBackground, this);
    ruler_->setFixedHeight(kRulerHeight);
    strip_ = new bitmap_widget(QSize(kStripWidth, kStripHeight),
                               bitmap_widget::sizing::follow_widget, kTimelineBackground, this);
    strip_->setFixedHeight(kStripHeight);
    strip_->setCursor(Qt::PointingHandCursor);
    layers_ = new layer_panel(ws_, tl_, this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(1);
    grid->addLayout(make_bar(), 0, 0, 1, 2);
    grid->addWidget(ruler_, 1, 1);
    grid->addWidget(layers_, 2, 0);
    grid->addWidget(strip_, 2, 1);
    grid->setColumnStretch(1, 1);

    strip_->on_press = [this](QMouseEvent* e) { on_strip_pressed(e); };
    // A resized strip also changes tl_'s strip width, so everything is redrawn; a resized ruler
    // only needs its own picture redrawn.
    strip_->on_resized = [this] { redraw(); };
    ruler_->on_resized = [this] { draw_ruler(ruler_->view(), tl_, ruler_part::full); };
    // slider_ exists only after make_bar has run in the grid setup above, so this connect must
    // come after it.
    connect(slider_, &QSlider::valueChanged, this, &timeline_panel::on_slider_moved);
    layers_->on_changed = [this] {
        draw_strip_and_cursor();
        emit layers_changed();
    };
    // reset comes last because it uses the slider, the layer panel and both bitmaps.
    reset();
}

QLayout* timeline_panel::make_bar() {
    auto* bar = new QHBoxLayout;
    play_button_ = new QToolButton(this);
    play_button_->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    play_button_->setObjectName(QStringLiteral("SpeedButton7"));
    stop_button_ = new QToolButton(this);
    stop_button_->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    stop_button_->setObjectName(QStringLiteral("SpeedButton6"));
    slider_ = new QSlider(Qt::Horizontal, this);
    frame_label_ = new QLabel(QStringLiteral("0"), this);
    frame_label_->setMinimumWidth(60);
    total_label_ = new QLabel(QString::fromUtf8("总拍数 :"), this);
    total_label_->setMinimumWidth(140);
    for (QLabel* label : {frame_label_, total_label_}) {
        label->setStyleSheet(kLabelStyle);
    }
    bar->addWidget(play_button_);
    bar->addWidget(stop_button_);
    bar->addWidget(slider_, 1);
    bar->addWidget(frame_label_);
    bar->addWidget(total_label_);
    return bar;
}

void timeline_panel::set_slider_max(std::int64_t max) {
    // Without frames the slider rests at -1, shown as frame "0".
    const QSignalBlocker quiet(slider_);
    // Signals stay blocked while the range changes, so any clamping of the value is handled by one
    // explicit on_slider_moved call instead.
    const int old = slider_->value();
    // A negative max pins the range to [max, max]; for example, -1 keeps the slider at -1.
    // Otherwise the range is [0, max]: with max 9 and a value of 12, the value clamps to 9 and
    // on_slider_moved(9) runs.
    slider_->setRange(max < 0 ? to_slider(max) : 0, to_slider(max));
    if (slider_->value() != old) {
        on_slider_moved(slider_->value());
    }
}

void timeline_panel::set_total_label(const std::string& text) {
    total_label_->setText(QString::fromStdString(text));
}

void timeline_panel::redraw_strip() {
    draw_strip_and_cursor();
}

void timeline_panel::draw_strip_and_cursor() {
    draw_strip(strip_->view(), tl_, ws_.counters());
    draw_cursor(strip_->view(), tl_);
    strip_->update();
}

void timeline_panel::redraw() {
    tl_.set_strip_width(strip_->image().width());
    draw_ruler(ruler_->view(), tl_, ruler_part::full);
    ruler_->update();
    draw_strip_and_cursor();
}

void timeline_panel::reset() {
    tl_.reset();
    tl_.set_strip_width(strip_->image().width());
    layers_->refresh();
    {
        // Signals are blocked only inside this scope; the label and the drawing are brought up to
        // date by the explicit call further down.
        const QSignalBlocker quiet(slider_);
        slider_->setRange(0, 0);
        slider_->setValue(0);
    }
    // Passes this panel as the frames_view, so the refresh comes back through set_slider_max,
    // set_total_label and redraw_strip.
    update_Frames_redis(ws_.counters(), *this);
    // The blocked setValue emitted nothing, so the label, the ruler and frame_changed are updated
    // here for the final value.
    on_slider_moved(slider_->value());
    redraw();
}

void timeline_panel::clear_ruler_lower_band() {
    draw_ruler(ruler_->view(), tl_, ruler_part::lower_band);
    ruler_->update();
}

std::int64_t timeline_panel::slider_value() const {
    return slider_->value();
}

void timeline_panel::set_slider_value(std::int64_t value) {
    slider_->setValue(to_slider(value));
}

void timeline_panel::slider_to_end() {
    slider_->setValue(slider_->maximum());
}

void timeline_panel::step_forward() {
    const int v = slider_->value();
    // Wraps to 0 after the last frame: with maximum 9, value 9 becomes 0. With the range pinned at
    // -1, setValue(0) is clamped back to -1.
    slider_->setValue(v >= slider_->maximum() ? 0 : v + 1);
}

void timeline_panel::on_slider_moved(int value) {
    tl_.slider_changed(value);
    frame_label_->setText(QString::fromStdString(tl_.current_frame_label()));
    draw_ruler(ruler_->view(), tl_, ruler_part::numbers);
    ruler_->update();
    draw_strip_and_cursor();
    emit frame_changed(value);
}

void timeline_panel::on_strip_pressed(QMouseEvent* event) {
    // Only the left button selects a frame.
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const std::optional<std::int64_t> hit =
        tl_.strip_click(pixel_of(event->position()).x, ws_.counters());
    // When strip_click gives no frame, the click changes nothing.
    if (!hit) {
        return;
    }
    draw_strip_and_cursor();
    // setValue emits valueChanged only when the value differs, so a click on the current frame
    // emits frame_changed directly to still notify listeners.
    if (slider_->value() != to_slider(*hit)) {
        slider_->setValue(to_slider(*hit));
    } else {
        emit frame_changed(*hit);
    }
}

}  // namespace pixora::ui
