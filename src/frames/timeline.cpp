/*
 * Holds the timeline's current frame, page size and layer-row count and changes them in answer to
 * window events. The selected layer belongs to the design canvas and is passed in by reference, so
 * each layer operation can pull it back onto a shown row.
 */
#include "frames/timeline.h"

#include <algorithm>

namespace pixora {

void timeline::reset() {
    layers_ = 1;
    d_frames_ = 0;
}

void timeline::set_strip_width(int pixels) {
    cells_ = std::max(pixels / kCellWidth, 1);
}

void timeline::slider_changed(std::int64_t value) {
    // An empty animation puts the slider at -1, shown as frame "0".
    d_frames_ = value;
}

std::string timeline::current_frame_label() const {
    return std::to_string(d_frames_ + 1);
}

std::optional<std::int64_t> timeline::strip_click(int x, frame_counters& counters) {
    // Only the drawn cells count; the right margin of the strip is no cell.
    const int cell = x / kCellWidth;
    // With 77 cells, x 765 is cell 76 and counts, while x 770 is cell 77 and misses. The x < 0
    // test is needed because integer division turns -5 into cell 0.
    if (x < 0 || cell >= cells_) {
        return std::nullopt;
    }
    const std::int64_t k = first_frame_of_page() + cell;
    if (k >= counters.z_TotalFrames) {
        return std::nullopt;
    }
    d_frames_ = k;
    counters.rgb_TotalFrames = k + 1;
    counters.w_TotalFrames = k + 1;
    return k;
}

void timeline::layer_add(std::uint8_t& list_RGBWY_p) {
    if (layers_ < kAddableLayers) {
        ++layers_;
    }
    recolour(list_RGBWY_p);
}

void timeline::layer_remove(std::uint8_t& list_RGBWY_p) {
    if (layers_ > 1) {
        --layers_;
    }
    recolour(list_RGBWY_p);
}

void timeline::select_layer(int index, std::uint8_t& list_RGBWY_p) {
    list_RGBWY_p = static_cast<std::uint8_t>(std::clamp(index, 0, kMaxLayers - 1));
    recolour(list_RGBWY_p);
}

void timeline::recolour(std::uint8_t& list_RGBWY_p) const {
    // Removing the W row while W is selected moves the selection from 1 back to 0.
    if (list_RGBWY_p >= layers_) {
        list_RGBWY_p = static_cast<std::uint8_t>(layers_ - 1);
    }
}

layer_rect timeline::rect_state(int index, std::uint8_t list_RGBWY_p) const {
    return {index >= 0 && index < layers_, index == list_RGBWY_p ? kSlateBlue : kLightSkyBlue};
}

}  // namespace pixora
