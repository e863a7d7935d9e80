// Demuxing and decoding of the first video stream of a file, one decoded
// frame at a time, with seeking to key pictures and rewinding to the start.
// Time stamps are microseconds from the stream's first picture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "sources/video/ff_handles.h"
#include "sources/video/stream_decoder.h"

namespace pixora::ff {

class video_reader {
  public:
    // Throws video_error when the file cannot be opened or its video stream
    // has no decoder; a file without video opens with stream() null.
    explicit video_reader(const std::filesystem::path& file);

    const AVFormatContext& format() const { return *fmt_; }
    const AVStream* stream() const { return stream_; }
    const std::string& name() const { return name_; }

    // The next decoded frame; false at the end of the stream or of the
    // readable part of a damaged file.
    bool read(AVFrame* out);
    // Hands a frame back: the next read() returns it.
    void unread(AVFrame* frame);
    // Goes to a key picture at or before the time (plain, then backward, then
    // any-picture seek). False when the file cannot seek there.
    bool seek(std::int64_t time_us);
    // Opens the file afresh: the exact start, whatever the demuxer's seeking.
    void rewind();

    std::optional<std::int64_t> pts_us(const AVFrame& frame) const;

  private:
    void open();
    void feed_decoder();
    void reset_decoding();

    std::filesystem::path file_;
    std::string name_;
    input_ptr fmt_;
    AVStream* stream_ = nullptr;
    std::unique_ptr<stream_decoder> decoder_;
    packet_ptr packet_ = make_packet();
    frame_ptr unread_ = make_frame();
    bool has_unread_ = false;
    bool draining_ = false;
    std::int64_t origin_ = 0;  // stream time of the first picture
};

}  // namespace pixora::ff
