/*
 * Implements the clickable swatch and the three-channel picker. Each channel's slider and number
 * box are linked both ways, and the box is the source of truth: a box change repaints the swatch
 * and calls on_changed, and colour() reads the boxes.
 */
#include "ui/sources/colour_picker.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>

namespace pixora::ui {

colour_swatch::colour_swatch(QWidget* parent) : QWidget(parent) {
    setFixedSize(40, 40);
    setCursor(Qt::PointingHandCursor);
}

void colour_swatch::set_colour(argb c) {
    colour_ = c;
    update();
}

void colour_swatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(colour_));
    p.setPen(Qt::darkGray);
    // Shrinking by one pixel keeps the outline inside the widget's rect.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void colour_swatch::mousePressEvent(QMouseEvent* event) {
    // Only a left press, and only when a callback is set, does anything.
    if (event->button() == Qt::LeftButton && on_click) {
        on_click();
    }
}

colour_picker::colour_picker(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(1);
    const char* names[] = {"R", "G", "B"};
    for (int ch = 0; ch < 3; ++ch) {
        auto* slider = new QSlider(Qt::Horizontal, this);
        auto* box = new QSpinBox(this);
        slider->setRange(0, 255);
        box->setRange(0, 255);
        grid->addWidget(new QLabel(QString::fromLatin1(names[ch]), this), ch, 0);
        grid->addWidget(slider, ch, 1);
        grid->addWidget(box, ch, 2);
        // The two-way link does not loop, because setValue emits valueChanged only on a real
        // change: a slider move updates the box once, and the box's echo back to the slider is a
        // no-op.
        connect(slider, &QSlider::valueChanged, box, &QSpinBox::setValue);
        connect(box, &QSpinBox::valueChanged, slider, &QSlider::setValue);
        // One user change fires on_changed once; set_colour changing all three channels fires it
        // up to three times.
        connect(box, &QSpinBox::valueChanged, this, [this] {
            const color_list_class c = colour();
            swatch_->set_colour(make_argb(c.R, c.G, c.B));
            if (on_changed) {
                on_changed();
            }
        });
        sliders_[std::size_t(ch)] = slider;
        boxes_[std::size_t(ch)] = box;
    }
    // Created after the loop; no box value has changed yet, so no lambda has read swatch_ before
    // this point.
    swatch_ = new colour_swatch(this);
    grid->addWidget(swatch_, 0, 3, 3, 1);
    grid->setColumnStretch(1, 1);
}

color_list_class colour_picker::colour() const {
    return {std::uint8_t(boxes_[0]->value()), std::uint8_t(boxes_[1]->value()),
            std::uint8_t(boxes_[2]->value()), 0};
}

void colour_picker::set_colour(color_list_class c) {
    boxes_[0]->setValue(c.R);
    boxes_[1]->setValue(c.G);
    boxes_[2]->setValue(c.B);
}

}  // namespace pixora::ui
