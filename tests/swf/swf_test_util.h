// Helpers shared by the SWF tests: render a movie built with swf_writer.h
// and compare pixels with a tolerance for anti-aliasing and rounding.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <sstream>

#include "sources/swf/swf_player.h"
#include "swf/swf_definition_writer.h"
#include "swf/swf_writer.h"

namespace pixora::swf_test {

// copy() makes a deep copy of the rendered image, so the result stays valid after the local player
// is destroyed on return.
inline QImage render_frame(const bytes& file, int w, int h, int frame = 0) {
    swf_player p;
    p.load_movie_data(file);
    p.set_size(w, h);
    p.goto_frame(frame);
    return p.render().copy();
}

// Passes when the largest of the red, green and blue differences is within tolerance; alpha is
// ignored. For example, got (250, 3, 0) against red gives d = 5, which fails the default of 3.
inline ::testing::AssertionResult pixel_near(const QImage& img, int x, int y, color want,
                                             int tolerance = 3) {
    const QRgb got = img.pixel(x, y);
    const int d = std::max({std::abs(qRed(got) - want.r), std::abs(qGreen(got) - want.g),
                            std::abs(qBlue(got) - want.b)});
    if (d <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream os;
    os << "pixel (" << x << ", " << y << ") is rgb(" << qRed(got) << ", " << qGreen(got) << ", "
       << qBlue(got) << "), expected rgb(" << int(want.r) << ", " << int(want.g) << ", "
       << int(want.b) << ") within " << tolerance;
    return ::testing::AssertionFailure() << os.str();
}

inline constexpr color black{0, 0, 0};
inline constexpr color white{255, 255, 255};
inline constexpr color red{255, 0, 0};
inline constexpr color green{0, 255, 0};
inline constexpr color blue{0, 0, 255};

// A movie of one frame showing one shape (character 1) at depth 1.
inline bytes one_shape_movie(const shape_builder& s, int shape_version = 3, int w = 100,
                             int h = 100, bool nonzero = false) {
    // The stage is w by h pixels and the shape bounds are w*20 by h*20 twips. An identity matrix
    // places the shape at the origin of depth 1.
    movie_builder m(w, h);
    m.add(define_shape(1, s, shape_version, w * 20, h * 20, nonzero));
    place p;
    p.character = 1;
    p.matrix = mat{};
    m.add(place_object2(p));
    m.frame();
    return m.build();
}

}  // namespace pixora::swf_test
