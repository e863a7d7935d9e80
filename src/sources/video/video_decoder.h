// Decodes one video (or picture) file into pictures of exactly the lamp grid's
// w x h pixels, 32-bit BGRA, with time stamps in microseconds from the start of
// the video stream. Steps forward and back one picture and seeks to a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "layout/bitmap_view.h"
#include "project/language.h"

namespace pixora {

struct video_info {
    std::string format_name;              // FFmpeg's demuxer name, e.g. "matroska,webm"
    std::string codec_name;               // of the video stream; empty without one
    std::int64_t duration_us = 0;         // of the file; 0 when not known
    std::int64_t stream_duration_us = 0;  // of the video stream; 0 when not known
    bool has_video = false;               // false for audio-only files
    // One still picture (PNG, JPEG, BMP, a one-frame GIF ...): nothing to seek.
    bool single_picture = false;
    int frame_rate_num = 0;  // pictures per second as num / den; 0 / 0 when not known
    int frame_rate_den = 0;
    int source_width = 0;  // as stored, before any turn
    int source_height = 0;
    // Clockwise turn the display matrix asks for; the pictures come turned.
    double turn_degrees = 0;
};

class video_decoder {
  public:
    // Opens the file and its first video stream. Throws video_error (in
    // language `lang`) when the file is missing, unreadable or not a format
    // FFmpeg knows; a file without a video stream opens with has_video false.
    // Pictures stand as the stream's display matrix says, the way FFmpeg's
    // own players turn them, before they are stretched to width x height.
    video_decoder(const std::filesystem::path& file, int width, int height,
                  language lang = language::en);
    ~video_decoder();
    video_decoder(video_decoder&&) noexcept;
    video_decoder& operator=(video_decoder&&) noexcept;

    const video_info& info() const;

    // Each of these returns false and keeps the current picture when there is
    // nothing to show: the end of the video, the first picture, damaged data
    // beyond repair, or no video stream at all.
    bool next_picture();
    bool previous_picture();
    // Goes to the first picture whose time stamp is at or after `time_us`
    // (the last picture when the time lies beyond the end), decoding forward
    // from the key picture before it in every container.
    bool seek(std::int64_t time_us);

    bool has_picture() const;
    // The current picture, w x h BGRA; valid until the next call that moves.
    bitmap_view picture() const;
    // Time stamp of the current picture; empty when it has none.
    std::optional<std::int64_t> pts_us() const;

  private:
    struct impl;
    std::unique_ptr<impl> impl_;
};

}  // namespace pixora
