// The codec half of decoding: one opened decoder for one stream, fed packets
// and giving frames. Shared by the file decoder and the screen capture.
#pragma once

#include "project/language.h"
#include "sources/video/ff_handles.h"

namespace pixora::ff {

class stream_decoder {
  public:
    // Opens the decoder the stream's parameters name; throws video_error when
    // FFmpeg has none or it refuses the parameters. `what` names the input in
    // messages, which are in language `lang`.
    stream_decoder(const AVStream& stream, const std::string& what, language lang = language::en);

    // Hands one packet over (nullptr starts draining). False when the decoder
    // rejected it, which for damaged input simply means the packet is lost.
    bool send(const AVPacket* packet);
    // 0 gives a frame; AVERROR(EAGAIN) asks for more input; AVERROR_EOF ends.
    int receive(AVFrame* frame);
    // Drops everything buffered, as needed after a seek.
    void flush();

    const AVCodecContext& context() const { return *ctx_; }

  private:
    codec_ptr ctx_;
};

}  // namespace pixora::ff
