// Qt brushes and pens for SWF fill and line styles, with the object's colour
// transform already applied to their colours.
#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPen>

#include "sources/swf/shape_def.h"

namespace pixora {

QColor to_qcolor(rgba c);

// Gradients live in the 32768-twip square centred on the origin; the
// brush's transform carries the style's matrix and its colours are the
// players' 256-entry ramp (gradient_ramp.h).
QBrush gradient_brush(const fill_style& f, const color_transform& cx);

// The image with a colour transform applied to every pixel.
QImage transformed_image(const QImage& img, const color_transform& cx);

// `device_scale` is how many device pixels one twip of the shape covers
// (geometric mean of the axes); `stage_scale` the same for stage twips,
// used for strokes that must not scale with their object.
QPen line_pen(const line_style& l, const QBrush& brush, double device_scale, double stage_scale);

}  // namespace pixora
