// The text renderer window (text_picture_window, "文字"): a black tool window showing the
// rendered picture of the text source stretched over its client area. The
// text source places it out of sight while it runs.
#pragma once

#include <QImage>
#include <QWidget>

namespace pixora::ui {

class text_picture_window : public QWidget {
    Q_OBJECT
  public:
    explicit text_picture_window(QWidget* parent);

    // Client area of w x h, placed 100 pixels right of and below the
    // bottom-right corner of the desktop work area, then shown.
    void show_out_of_sight(QSize client);
    void show_picture(const QImage& picture);
    const QImage& picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
};

}  // namespace pixora::ui
