// The position slider of the video source and the marks set on it, as plain
// arithmetic the window calls: the slider scale, the time text, where a
// picture sits on the slider, and the capture range between two marks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pixora {

inline constexpr const char* kEndBeforeStartMessage = "END time > start time";

// A slider's range and steps; the minimum is always 0.
struct slider_scale {
    int maximum = 10;  // the toolkit's default until a video sets it
    int frequency = 1;
    int page_size = 2;
    int position = 0;
};

// Rounds to the nearest whole number, halves to even.
std::int64_t round_half_even(double v);

// "hh:mm:ss.mmm" of t + 5 ms; "N/A" without a time.
std::string time_text(std::optional<std::int64_t> t_us);

// Estimated number of pictures: duration times frame rate, rounded, using the
// stream's duration when known and else the file's; 0 without a frame rate.
int estimate_frames(std::int64_t file_duration_us, std::int64_t stream_duration_us, int rate_num,
                    int rate_den);

// The scale after a new picture count (or a resize when frames is 0): the
// position keeps its share of the old maximum.
slider_scale rebuild_scale(const slider_scale& old, int frames);

// Slider position of a picture's time, at most the maximum; 0 without a duration.
int slider_position_of(std::int64_t pts_us, std::int64_t duration_us, int maximum);
// The time a slider position stands for; 0 when the maximum is below 1.
std::int64_t seek_target_of(int position, int maximum, std::int64_t duration_us);

enum class slider_step { none, next, previous, seek };
// What moving the slider from `last` to `position` asks of the decoder.
slider_step step_for(int position, int last);

// Start and end marks in slider positions.
struct capture_marks {
    int start = 0;
    int end = 0;
    // Refuses an end before the start (kEndBeforeStartMessage): the old end stays.
    bool set_end(int position);
};

// Pictures a capture between the marks takes when each picture advances the
// slider by one: those after the start picture up to and including the end,
// and the first picture too when the start mark is at 0. The last picture
// of a slider with `maximum` sits at maximum - 1. A still picture gives its
// one picture.
int expected_capture_frames(const capture_marks& marks, bool single_picture, int maximum);

}  // namespace pixora
