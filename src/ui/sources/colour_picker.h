// A colour picker of the colour-effect window: three sliders 0-255 (red,
// green, blue) with number boxes, and a swatch painted in the opaque colour
// of the sliders. The swatch can be clicked.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "layout/records.h"

class QSlider;
class QSpinBox;

namespace pixora::ui {

class colour_swatch : public QWidget {
    Q_OBJECT
  public:
    explicit colour_swatch(QWidget* parent);
    void set_colour(argb c);
    argb colour() const { return colour_; }
    std::function<void()> on_click;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    argb colour_ = make_argb(0, 0, 0);
};

class colour_picker : public QWidget {
    Q_OBJECT
  public:
    explicit colour_picker(QWidget* parent);

    // R, G, B of the number boxes (W 0).
    color_list_class colour() const;
    void set_colour(color_list_class c);

    QSlider* slider(int channel) { return sliders_[std::size_t(channel)]; }
    QSpinBox* box(int channel) { return boxes_[std::size_t(channel)]; }
    colour_swatch* swatch() { return swatch_; }
    // Told after any channel changed.
    std::function<void()> on_changed;

  private:
    std::array<QSlider*, 3> sliders_{};
    std::array<QSpinBox*, 3> boxes_{};
    colour_swatch* swatch_ = nullptr;
};

}  // namespace pixora::ui
