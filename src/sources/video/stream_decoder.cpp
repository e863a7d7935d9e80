#include "sources/video/stream_decoder.h"

#include "sources/video/video_error.h"
#include "sources/video/video_messages.h"

namespace pixora::ff {

namespace {
// Larger pictures than 8K by 8K are refused before any buffer is allocated, so
// a forged header cannot make the decoder ask for gigabytes.
constexpr std::int64_t kMaxPixels = std::int64_t{8192} * 8192;
}  // namespace

stream_decoder::stream_decoder(const AVStream& stream, const std::string& what, language lang) {
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (codec == nullptr) {
        throw video_error(fill(video_text::no_decoder, lang,
                               {avcodec_get_name(stream.codecpar->codec_id), what}));
    }
    ctx_.reset(avcodec_alloc_context3(codec));
    if (!ctx_) {
        throw video_error("Out of memory while opening the decoder of " + what);
    }
    int rc = avcodec_parameters_to_context(ctx_.get(), stream.codecpar);
    if (rc >= 0) {
        ctx_->pkt_timebase = stream.time_base;
        ctx_->max_pixels = kMaxPixels;
        ctx_->thread_count = 0;  // as many as the machine has
        rc = avcodec_open2(ctx_.get(), codec, nullptr);
    }
    if (rc < 0) {
        throw video_error(
            fill(video_text::cannot_open_decoder, lang, {codec->name, what, ff_error_text(rc)}));
    }
}

bool stream_decoder::send(const AVPacket* packet) {
    return avcodec_send_packet(ctx_.get(), packet) >= 0;
}

int stream_decoder::receive(AVFrame* frame) {
    return avcodec_receive_frame(ctx_.get(), frame);
}

void stream_decoder::flush() {
    avcodec_flush_buffers(ctx_.get());
}

}  // namespace pixora::ff
