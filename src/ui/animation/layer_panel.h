// The layer panel of the timeline: the three layer rectangles (RGB, W, Y)
// with add and remove buttons. A rectangle click selects the channel layer
// the sources write; the outline shows the selected one.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "editing/workspace.h"
#include "frames/timeline.h"

class QToolButton;

namespace pixora::ui {

// One layer rectangle; it moves one pixel right while the pointer is over it.
class layer_rect_widget : public QWidget {
    Q_OBJECT
  public:
    layer_rect_widget(const QString& caption, QWidget* parent);
    void set_outline(argb colour);
    argb outline() const { return outline_; }
    bool hovered() const { return hovered_; }
    std::function<void()> on_click;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QString caption_;
    argb outline_ = kLightSkyBlue;
    bool hovered_ = false;
};

class layer_panel : public QWidget {
    Q_OBJECT
  public:
    layer_panel(workspace& ws, timeline& tl, QWidget* parent);

    // Shows the rectangles of the layers in use and outlines the selected one.
    void refresh();
    // Told after every change of the layers or the selected layer.
    std::function<void()> on_changed;

    layer_rect_widget* rect(int index) { return rects_[std::size_t(index)]; }
    QToolButton* add_button() { return add_button_; }
    QToolButton* remove_button() { return remove_button_; }

  private:
    // Runs one timeline operation on the design canvas's selected layer.
    void change(const std::function<void(std::uint8_t&)>& op);

    workspace& ws_;
    timeline& tl_;
    std::array<layer_rect_widget*, 3> rects_{};
    QToolButton* add_button_ = nullptr;     // add
    QToolButton* remove_button_ = nullptr;  // remove
};

}  // namespace pixora::ui
