// Owning handles for FFmpeg's contexts, frames and packets. Every FFmpeg object
// the video layer creates lives in one of these, so no early return or
// exception can leak one.
#pragma once

#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace pixora::ff {

struct input_closer {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
// An output context owns its I/O context only when the muxer writes a file.
struct output_closer {
    void operator()(AVFormatContext* c) const {
        if (c->pb != nullptr && (c->oformat->flags & AVFMT_NOFILE) == 0) {
            avio_closep(&c->pb);
        }
        avformat_free_context(c);
    }
};
struct codec_closer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct frame_deleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct packet_deleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct sws_deleter {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

using input_ptr = std::unique_ptr<AVFormatContext, input_closer>;
using output_ptr = std::unique_ptr<AVFormatContext, output_closer>;
using codec_ptr = std::unique_ptr<AVCodecContext, codec_closer>;
using frame_ptr = std::unique_ptr<AVFrame, frame_deleter>;
using packet_ptr = std::unique_ptr<AVPacket, packet_deleter>;
using sws_ptr = std::unique_ptr<SwsContext, sws_deleter>;

// Allocation failures become video_error rather than null pointers.
frame_ptr make_frame();
packet_ptr make_packet();

// An option list handed to FFmpeg and freed afterwards, whatever FFmpeg kept.
class options {
  public:
    options() = default;
    options(const options&) = delete;
    options& operator=(const options&) = delete;
    ~options() { av_dict_free(&dict_); }
    void set(const char* key, const std::string& value);
    AVDictionary** get() { return &dict_; }

  private:
    AVDictionary* dict_ = nullptr;
};

}  // namespace pixora::ff
