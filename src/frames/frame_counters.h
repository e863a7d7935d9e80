// The four frame counters of an open project and the refresh every frame
// writer runs after changing the frame file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pixora {

// The channel layer a frame source writes, chosen by list_RGBWY_p of the
// project canvas. RGB owns bytes 0-2 of a cell, W byte 3, Y owns no byte.
enum class channel_layer : std::uint8_t { rgb = 0, w = 1, y = 2 };

// The layer of a channel mode, or nothing for a mode other than 0, 1, 2.
std::optional<channel_layer> layer_of_mode(int list_RGBWY_p);

struct frame_counters {
    std::int64_t rgb_TotalFrames = 0;  // next frame the RGB layer writes
    std::int64_t w_TotalFrames = 0;    // next frame the W layer writes
    std::int64_t y_TotalFrames = 0;    // next frame the Y layer writes
    std::int64_t z_TotalFrames = 0;    // frames in the animation

    std::int64_t& position(channel_layer layer);
    std::int64_t position(channel_layer layer) const;

    // A frame of `layer` was written at index `frame`: the layer's write
    // position moves just past it and z_TotalFrames grows to cover it. The
    // total never shrinks here, so the frames after a position that the
    // timeline set back stay in the animation.
    void count_written(channel_layer layer, std::int64_t frame);
    // The counters once a delete or multiply has left `total` frames: a write
    // position at the end of the old show is at the end of the new one, so the
    // next capture appends instead of overwriting the new frames; a position
    // inside the show stays where the user put it, within the new total.
    frame_counters after_edit(std::int64_t total) const;
    // Keeps the counters consistent: z_TotalFrames at least 0 and every write
    // position within 0..z_TotalFrames.
    void settle();

    friend bool operator==(const frame_counters&, const frame_counters&) = default;
};

// What the refresh step shows; the main window implements it.
class frames_view {
  public:
    virtual ~frames_view() = default;
    virtual void set_slider_max(std::int64_t max) = 0;
    virtual void set_total_label(const std::string& text) = 0;
    virtual void redraw_strip() = 0;
};

// "TotalFrames:" followed by the count in decimal.
std::string total_frames_label(std::int64_t z_TotalFrames);

// The refresh after every change of the frame file: slider maximum
// z_TotalFrames - 1, write positions lowered to z_TotalFrames, total label,
// strip redraw - in that order.
void update_Frames_redis(frame_counters& counters, frames_view& view);

}  // namespace pixora
