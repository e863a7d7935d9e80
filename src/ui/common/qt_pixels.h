// Between Qt's pictures and pointer positions and the core's pixel types.
#pragma once

#include <QImage>
#include <QPointF>
#include <cmath>
#include <cstdint>

#include "layout/bitmap_view.h"

namespace pixora::ui {

// The pixels of a 32-bit picture for the core to draw into; valid while the
// picture keeps its size.
inline bitmap_view view_of(QImage& img) {
    if (img.isNull()) {
        return {};
    }
    return {reinterpret_cast<std::uint32_t*>(img.bits()), img.width(), img.height(),
            img.bytesPerLine()};
}

// Whole-pixel pointer position, cut toward zero as the core expects.
inline point_i pixel_of(const QPointF& position) {
    return {static_cast<int>(std::trunc(position.x())), static_cast<int>(std::trunc(position.y()))};
}

}  // namespace pixora::ui
