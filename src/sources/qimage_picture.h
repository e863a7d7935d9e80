// A QImage as the capture step reads pictures: 4 bytes per pixel in the
// memory order blue, green, red, unused - which is Format_RGB32 on a
// little-endian machine.
#pragma once

#include <QImage>
#include <bit>

#include "frames/capture_step.h"

namespace pixora {

static_assert(std::endian::native == std::endian::little,
              "Format_RGB32 is B, G, R, X in memory only on little-endian machines");

// The view borrows the image's pixels; `image` must be Format_RGB32 or
// Format_ARGB32 and outlive the view.
inline picture_view picture_of(const QImage& image) {
    return {image.constBits(), image.width(), image.height(), 4,
            std::ptrdiff_t(image.bytesPerLine())};
}

}  // namespace pixora
