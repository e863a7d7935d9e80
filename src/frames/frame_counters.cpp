/*
 * Maps channel modes to layers and moves the write positions as frames are written or edited. It
 * also clamps damaged counter values and runs the view refresh after a change of the frame file.
 */
#include "frames/frame_counters.h"

#include <algorithm>

namespace pixora {

std::optional<channel_layer> layer_of_mode(int list_RGBWY_p) {
    if (list_RGBWY_p < 0 || list_RGBWY_p > 2) {
        return std::nullopt;
    }
    // The cast is valid because 0, 1 and 2 are exactly the enumerator values.
    return static_cast<channel_layer>(list_RGBWY_p);
}

std::int64_t& frame_counters::position(channel_layer layer) {
    switch (layer) {
        case channel_layer::w:
            return w_TotalFrames;
        case channel_layer::y:
            return y_TotalFrames;
        case channel_layer::rgb:
            break;
    }
    return rgb_TotalFrames;
}

std::int64_t frame_counters::position(channel_layer layer) const {
    // The non-const overload only selects a member, so casting away const here modifies nothing.
    return const_cast<frame_counters&>(*this).position(layer);
}

void frame_counters::count_written(channel_layer layer, std::int64_t frame) {
    position(layer) = frame + 1;
    z_TotalFrames = std::max(z_TotalFrames, frame + 1);
}

frame_counters frame_counters::after_edit(std::int64_t total) const {
    frame_counters out;
    out.z_TotalFrames = std::max<std::int64_t>(total, 0);
    // For example, with an old total of 10 and a new total of 6, a position of 10 becomes 6, 4
    // stays 4, and 8 is clamped to 6.
    const auto moved = [&](std::int64_t p) {
        return p >= z_TotalFrames ? out.z_TotalFrames
                                  : std::clamp<std::int64_t>(p, 0, out.z_TotalFrames);
    };
    out.rgb_TotalFrames = moved(rgb_TotalFrames);
    out.w_TotalFrames = moved(w_TotalFrames);
    out.y_TotalFrames = moved(y_TotalFrames);
    return out;
}

void frame_counters::settle() {
    // Counters come from the project database, which may be damaged; a
    // negative one would otherwise become a negative file position.
    z_TotalFrames = std::max<std::int64_t>(z_TotalFrames, 0);
    // z_TotalFrames was raised to at least 0 first, so the clamp range is never empty.
    for (std::int64_t* p : {&w_TotalFrames, &rgb_TotalFrames, &y_TotalFrames}) {
        *p = std::clamp<std::int64_t>(*p, 0, z_TotalFrames);
    }
}

std::string total_frames_label(std::int64_t z_TotalFrames) {
    return "TotalFrames:" + std::to_string(z_TotalFrames);
}

void update_Frames_redis(frame_counters& counters, frames_view& view) {
    counters.settle();
    // With no frames, the slider maximum becomes -1.
    view.set_slider_max(counters.z_TotalFrames - 1);
    view.set_total_label(total_frames_label(counters.z_TotalFrames));
    view.redraw_strip();
}

}  // namespace pixora
