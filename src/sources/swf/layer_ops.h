// Pixel operations on whole layers (premultiplied ARGB images of the
// output size): blend modes, masks and the blur, glow and drop-shadow
// filters.
#pragma once

#include <vector>

#include <QImage>

#include "sources/swf/timeline.h"

namespace pixora {

// Writes into `layer` the result of blending it onto `below`, so that the
// caller can then copy the layer over the destination unchanged.
void blend_into_layer(QImage& layer, const QImage& below, blend_mode mode);

// Multiplies every pixel of `content` by the coverage (alpha) of `mask`.
void apply_mask(QImage& content, const QImage& mask);

// `scale_x`/`scale_y` turn the filters' stage pixels into layer pixels.
void apply_filters(QImage& layer, const std::vector<filter_def>& filters, double scale_x,
                   double scale_y);

}  // namespace pixora
