// Demuxing and decoding of the first video stream of a file, one decoded
// frame at a time, with seeking to key pictures and rewinding to the start.
// Time stamps are microseconds from the stream's first picture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "project/language.h"
#include "sources/video/ff_handles.h"
#include "sources/video/stream_decoder.h"

namespace pixora::ff {

// Where a seek left the reader.
enum class seek_landing : std::uint8_t {
    on_key,    // at a key picture no later than asked: decoding may start
    too_late,  // the demuxer landed past the key picture needed
    failed,    // the file cannot seek there at all
};

class video_reader {
  public:
    // Throws video_error (in language `lang`) when the file cannot be opened
    // or its video stream has no decoder; a file without video opens with
    // stream() null.
    explicit video_reader(const std::filesystem::path& file, language lang = language::en);

    const AVFormatContext& format() const { return *fmt_; }
    const AVStream* stream() const { return stream_; }
    const std::string& name() const { return name_; }

    // The next decoded frame; false at the end of the stream or of the
    // readable part of a damaged file.
    bool read(AVFrame* out);
    // Hands a frame back: the next read() returns it.
    void unread(AVFrame* frame);
    // Asks the demuxer for the time (plain, then backward, then any-picture
    // seek) and reads on to the first key picture of the video. Demuxers
    // without an index (MPEG-TS) land on any picture, often after the key
    // picture before the time: then the answer is too_late, and the caller
    // asks again from further back. `key_by_us` is the latest key picture
    // that serves (the time itself by default).
    seek_landing seek(std::int64_t time_us, std::optional<std::int64_t> key_by_us = {});
    // Opens the file afresh: the exact start, whatever the demuxer's seeking.
    void rewind();

    std::optional<std::int64_t> pts_us(const AVFrame& frame) const;
    // The video stream's display matrix (nine numbers), empty without one.
    std::span<const std::int32_t> display_matrix() const;

  private:
    void open();
    bool read_packet();
    void feed_decoder();
    void reset_decoding();
    bool hold_key_packet(std::int64_t key_by_ts);

    std::filesystem::path file_;
    std::string name_;
    language lang_;
    input_ptr fmt_;
    AVStream* stream_ = nullptr;
    std::unique_ptr<stream_decoder> decoder_;
    packet_ptr packet_ = make_packet();
    packet_ptr key_packet_ = make_packet();  // found by a seek, decoded first
    bool has_key_packet_ = false;
    frame_ptr unread_ = make_frame();
    bool has_unread_ = false;
    bool draining_ = false;
    std::int64_t origin_ = 0;  // stream time of the first picture
};

}  // namespace pixora::ff
