// Where a tool window goes so that it leaves a part of the main window (the
// animation preview) in sight.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace pixora::ui {

// The top-left corner for a window of `size` beside `keep_clear`: to its
// right, else to its left, else at the screen edge on the roomier side;
// always on `screen`, at the height of keep_clear where it fits.
QPoint beside(const QRect& keep_clear, const QSize& size, const QRect& screen);

}  // namespace pixora::ui
