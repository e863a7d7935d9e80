/*
 * Plain arithmetic behind the video source's position slider: rounding halves to even, clamping to
 * int, formatting times, estimating the picture count, rescaling the slider, converting between
 * slider positions and times, and counting the pictures a capture between two marks takes. Every
 * function is free and keeps no state; the window passes in the scale and marks it holds. Times
 * are microseconds and positions are slider steps from 0 up to the maximum.
 */
#include "sources/video/video_timeline.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace pixora {

std::int64_t round_half_even(double v) {
    const double r = std::nearbyint(v);  // the default rounding mode is to even
    // NaN fails both comparisons and lands here, where it is neither above nor below 0 and so
    // gives 0; infinities and values beyond the int64 range give the nearer limit.
    if (!(r > static_cast<double>(INT64_MIN) && r < static_cast<double>(INT64_MAX))) {
        return r > 0 ? INT64_MAX : (r < 0 ? INT64_MIN : 0);
    }
    return static_cast<std::int64_t>(r);
}

namespace {
int clamp_to_int(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}
}  // namespace

std::string time_text(std::optional<std::int64_t> t_us) {
    if (!t_us) {
        return "N/A";
    }
    // A time stamp a little before the stream start is shown as the start.
    const std::int64_t t = std::max<std::int64_t>(*t_us, 0) + 5000;
    const std::int64_t secs = t / 1000000;
    // Keeps the sub-second part in whole milliseconds, truncated.
    const std::int64_t ms = (t % 1000000) * 1000 / 1000000;
    char buf[48];
    // The .2 precision pads each field to at least two digits; hours past 99 print in full.
    std::snprintf(buf, sizeof buf, "%.2lld:%.2lld:%.2lld.%.3lld",
                  static_cast<long long>(secs / 3600), static_cast<long long>(secs / 60 % 60),
                  static_cast<long long>(secs % 60), static_cast<long long>(ms));
    return buf;
}

int estimate_frames(std::int64_t file_duration_us, std::int64_t stream_duration_us, int rate_num,
                    int rate_den) {
    if (rate_den <= 0 || rate_num <= 0) {
        return 0;
    }
    // Example: a 10 s stream at 30000/1001 gives 299.7 pictures, which rounds to 300.
    const std::int64_t d = stream_duration_us > 0 ? stream_duration_us : file_duration_us;
    const double frames = static_cast<double>(d) / 1000000.0 * rate_num / rate_den;
    return clamp_to_int(std::max<std::int64_t>(round_half_even(frames), 0));
}

slider_scale rebuild_scale(const slider_scale& old, int frames) {
    slider_scale s;
    s.maximum = frames > 0 ? frames : old.maximum;
    // Example: maximum 300 gives frequency 30 and page 15, maximum 50 gives 5 and 5, and maximum 9
    // gives 1 and 2.
    s.frequency = s.maximum < 11 ? 1 : s.maximum / 10;
    s.page_size = s.maximum <= 9 ? 2 : (s.maximum > 99 ? s.maximum / 20 : 5);
    if (old.maximum >= 1) {
        // Example: old position 5 of 10 with a new maximum of 300 gives 150; with an old maximum
        // below 1 the position stays 0.
        const double share = static_cast<double>(old.position) / old.maximum;
        s.position = clamp_to_int(round_half_even(share * s.maximum));
    }
    // Taking the larger of the maximum and 0 keeps the clamp range valid even when the maximum is
    // negative.
    s.position = std::clamp(s.position, 0, std::max(s.maximum, 0));
    return s;
}

int slider_position_of(std::int64_t pts_us, std::int64_t duration_us, int maximum) {
    if (duration_us <= 0) {
        return 0;
    }
    // Example: a picture at 5 s of 10 s on a slider of 300 gives 150.
    const double p = static_cast<double>(maximum) * static_cast<double>(pts_us) / duration_us;
    return clamp_to_int(std::min<std::int64_t>(round_half_even(p), maximum));
}

std::int64_t seek_target_of(int position, int maximum, std::int64_t duration_us) {
    if (maximum < 1) {
        return 0;
    }
    // Inverse of slider_position_of: position 150 of 300 on a 10 s file gives 5,000,000 µs.
    return round_half_even(static_cast<double>(position) / maximum *
                           static_cast<double>(duration_us));
}

slider_step step_for(int position, int last) {
    // A move of exactly one either way is a single decode step; any larger jump needs a seek.
    if (position == last) {
        return slider_step::none;
    }
    if (position == last + 1) {
        return slider_step::next;
    }
    return position == last - 1 ? slider_step::previous : slider_step::seek;
}

bool capture_marks::set_end(int position) {
    // An end equal to the start is accepted.
    if (position < start) {
        return false;
    }
    end = position;
    return true;
}

int expected_capture_frames(const capture_marks& marks, bool single_picture, int maximum) {
    if (single_picture) {
        return 1;
    }
    // The last picture sits one position before the end of the file.
    const int last = std::min(marks.end, maximum - 1);
    // Example: marks 0 and 300 with maximum 300 cap the end at 299 and add the first picture,
    // giving 300; marks 10 and 20 give 10.
    return std::max(last - marks.start + (marks.start == 0 ? 1 : 0), 0);
}

}  // namespace pixora
