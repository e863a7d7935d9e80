// Writes pictures into an MP4 file with the H.264 encoder libx264 (yuv420p,
// a key picture every 15, preset ultrafast, 500 kb/s). The file is written
// beside its final name and renamed when finished, so an interrupted
// recording never replaces an earlier file of the same name.
#pragma once

#include <cstdint>
#include <filesystem>

#include "sources/video/ff_handles.h"
#include "sources/video/frame_scaler.h"

namespace pixora::ff {

// Whether FFmpeg here has libx264; without it MP4 recording is impossible.
bool h264_encoder_available();

class mp4_writer {
  public:
    // Odd sizes are rounded up to even ones, which yuv420p needs.
    mp4_writer(const std::filesystem::path& file, int width, int height, int frames_per_second);
    ~mp4_writer();
    mp4_writer(const mp4_writer&) = delete;
    mp4_writer& operator=(const mp4_writer&) = delete;

    // Encodes one picture of any size and format as the next picture.
    void write(const AVFrame& picture);
    // Flushes the encoder, completes the file and gives it its final name.
    void finish();
    std::int64_t pictures() const { return next_pts_; }

  private:
    void encode(const AVFrame* frame);
    void open_output();

    std::filesystem::path file_;
    std::filesystem::path partial_;
    codec_ptr enc_;
    output_ptr out_;
    AVStream* stream_ = nullptr;
    frame_scaler scaler_;
    packet_ptr packet_ = make_packet();
    std::int64_t next_pts_ = 0;
    bool finished_ = false;
};

}  // namespace pixora::ff
