// How a decoded picture must be turned to stand upright, from the display
// matrix a phone writes beside its video: the quarter turns and mirrorings
// FFmpeg's own players apply (their "autorotate"), or a turn by any other
// angle about the centre with the corners filled black.
#pragma once

#include <cstdint>
#include <span>

#include "layout/bitmap_view.h"

namespace pixora {

class picture_turn {
  public:
    // Upright: nothing to do.
    picture_turn() = default;
    // From the nine 16.16 / 2.30 fixed-point numbers of a display matrix;
    // fewer than nine (no matrix) mean upright.
    static picture_turn from_display_matrix(std::span<const std::int32_t> matrix);

    bool upright() const {
        return !swaps_sides_ && !free_turn_ && a_ == 1 && b_ == 0 && d_ == 0 && e_ == 1;
    }
    // Quarter turns exchange width and height: the picture to turn must then
    // be `out_height` wide and `out_width` high.
    bool swaps_sides() const { return swaps_sides_; }
    // Clockwise angle in degrees, for messages and tests.
    double degrees() const { return degrees_; }

    // Writes the turned `in` into `out`. `in` is out's size, or its sides
    // exchanged when swaps_sides().
    void apply(const bitmap_view& in, const bitmap_view& out) const;

  private:
    // Output pixel (x, y) takes input pixel (a*x + b*y + c*(w-1), d*x + e*y
    // + f*(h-1)) of the w x h input, each coefficient -1, 0 or 1.
    int a_ = 1, b_ = 0, c_ = 0;
    int d_ = 0, e_ = 1, f_ = 0;
    bool swaps_sides_ = false;
    bool free_turn_ = false;  // an angle that is no multiple of 90 degrees
    double degrees_ = 0;
};

}  // namespace pixora
