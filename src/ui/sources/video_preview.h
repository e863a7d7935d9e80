// The video window's preview (preview_): the current picture scaled to fit with
// its aspect ratio kept and centred, on sky blue; all sky blue without one.
#pragma once

#include <QImage>
#include <QWidget>

#include "layout/bitmap_view.h"

namespace pixora::ui {

class video_preview : public QWidget {
    Q_OBJECT
  public:
    explicit video_preview(QWidget* parent = nullptr);

    // Copies the picture (FBitmap), so the decoder may move on.
    void show_picture(const bitmap_view& picture);
    // The empty view.
    void clear();

    const QImage& picture() const { return picture_; }
    // Where the picture is drawn; empty without one.
    QRect picture_rect() const;

    QSize sizeHint() const override { return {480, 270}; }

  private:
    QImage picture_;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// The empty view's colour (sky blue).
inline const QColor kSkyBlue{166, 202, 240};

}  // namespace pixora::ui
