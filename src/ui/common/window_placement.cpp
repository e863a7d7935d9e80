/*
 * Computes a tool window's top-left corner next to a rectangle that must stay in view, leaving
 * kGap pixels between them.
 */
#include "ui/common/window_placement.h"

#include <algorithm>

namespace pixora::ui {

namespace {
constexpr int kGap = 8;
}

QPoint beside(const QRect& keep_clear, const QSize& size, const QRect& screen) {
    const int screen_end = screen.x() + screen.width();
    const int right = keep_clear.x() + keep_clear.width() + kGap;
    const int left = keep_clear.x() - kGap - size.width();
    int x = 0;
    if (right + size.width() <= screen_end) {
        x = right;
    } else if (left >= screen.x()) {
        x = left;
    } else if (screen_end - (keep_clear.x() + keep_clear.width()) >= keep_clear.x() - screen.x()) {
        x = screen_end - size.width();
    } else {
        x = screen.x();
    }
    x = std::max(x, screen.x());
    // max keeps a window taller than the screen pinned to the screen's top.
    const int lowest = std::max(screen.y(), screen.y() + screen.height() - size.height());
    const int y = std::clamp(keep_clear.y(), screen.y(), lowest);
    return {x, y};
}

}  // namespace pixora::ui
