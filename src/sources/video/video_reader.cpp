#include "sources/video/video_reader.h"

#include <algorithm>

#include "sources/video/video_error.h"

namespace pixora::ff {

namespace {

// Damaged files can make FFmpeg report one error after another without moving
// on; this many in a row ends the video instead of looping for ever.
constexpr int kMaxErrorsInARow = 256;
constexpr AVRational kMicroseconds{1, 1000000};

int find_video_stream(const AVFormatContext& fmt) {
    for (unsigned i = 0; i < fmt.nb_streams; ++i) {
        const AVStream& s = *fmt.streams[i];
        // A cover picture of a music file is not a video.
        if (s.codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            (s.disposition & AV_DISPOSITION_ATTACHED_PIC) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

video_reader::video_reader(const std::filesystem::path& file) : file_(file), name_(file.string()) {
    open();
}

void video_reader::open() {
    AVFormatContext* raw = nullptr;
    int rc = avformat_open_input(&raw, name_.c_str(), nullptr, nullptr);
    if (rc < 0) {
        throw video_error("Cannot open the video file '" + name_ + "': " + ff_error_text(rc));
    }
    input_ptr fmt(raw);
    rc = avformat_find_stream_info(fmt.get(), nullptr);
    if (rc < 0) {
        throw video_error("Cannot read the streams of the video file '" + name_ +
                          "': " + ff_error_text(rc));
    }
    const int index = find_video_stream(*fmt);
    AVStream* stream = index < 0 ? nullptr : fmt->streams[index];
    std::unique_ptr<stream_decoder> decoder;
    std::int64_t origin = 0;
    if (stream != nullptr) {
        decoder = std::make_unique<stream_decoder>(*stream, "'" + name_ + "'");
        // Only the chosen stream is read; the demuxer may skip the others.
        for (unsigned i = 0; i < fmt->nb_streams; ++i) {
            fmt->streams[i]->discard =
                static_cast<int>(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
        }
        origin = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    }
    fmt_ = std::move(fmt);
    stream_ = stream;
    decoder_ = std::move(decoder);
    origin_ = origin;
    reset_decoding();
}

void video_reader::rewind() {
    const int old_index = stream_ != nullptr ? stream_->index : -1;
    open();
    if ((stream_ != nullptr ? stream_->index : -1) != old_index) {
        throw video_error("The video file '" + name_ + "' changed while it was open");
    }
}

void video_reader::reset_decoding() {
    draining_ = false;
    has_unread_ = false;
    av_frame_unref(unread_.get());
}

// Reads packets of the video stream into the decoder until it has accepted
// one, or starts draining at the end of the file (or at an unreadable rest).
void video_reader::feed_decoder() {
    for (int errors = 0; errors < kMaxErrorsInARow;) {
        const int rc = av_read_frame(fmt_.get(), packet_.get());
        if (rc == AVERROR(EAGAIN)) {
            ++errors;
            continue;
        }
        if (rc < 0) {
            break;
        }
        const bool ours = packet_->stream_index == stream_->index;
        const bool accepted = ours && decoder_->send(packet_.get());
        av_packet_unref(packet_.get());
        if (accepted) {
            return;
        }
        errors += ours ? 1 : 0;
    }
    draining_ = true;
    decoder_->send(nullptr);
}

bool video_reader::read(AVFrame* out) {
    av_frame_unref(out);
    if (has_unread_) {
        has_unread_ = false;
        av_frame_move_ref(out, unread_.get());
        return true;
    }
    if (!decoder_) {
        return false;
    }
    for (int errors = 0; errors < kMaxErrorsInARow;) {
        const int rc = decoder_->receive(out);
        if (rc == 0) {
            return true;
        }
        if (rc == AVERROR_EOF) {
            return false;
        }
        if (rc != AVERROR(EAGAIN)) {
            ++errors;  // a damaged picture; the next may be fine
            continue;
        }
        if (draining_) {
            return false;  // asks for input after the end: nothing more comes
        }
        feed_decoder();
    }
    return false;
}

void video_reader::unread(AVFrame* frame) {
    av_frame_unref(unread_.get());
    av_frame_move_ref(unread_.get(), frame);
    has_unread_ = true;
}

bool video_reader::seek(std::int64_t time_us) {
    if (!decoder_) {
        return false;
    }
    const std::int64_t ts =
        av_rescale_q(std::max<std::int64_t>(time_us, 0), kMicroseconds, stream_->time_base) +
        origin_;
    const int idx = stream_->index;
    const bool ok = avformat_seek_file(fmt_.get(), idx, INT64_MIN, ts, ts, 0) >= 0 ||
                    av_seek_frame(fmt_.get(), idx, ts, AVSEEK_FLAG_BACKWARD) >= 0 ||
                    av_seek_frame(fmt_.get(), idx, ts, AVSEEK_FLAG_ANY) >= 0;
    if (ok) {
        decoder_->flush();
        reset_decoding();
    }
    return ok;
}

std::optional<std::int64_t> video_reader::pts_us(const AVFrame& f) const {
    if (f.best_effort_timestamp == AV_NOPTS_VALUE || stream_ == nullptr) {
        return std::nullopt;
    }
    return av_rescale_q(f.best_effort_timestamp - origin_, stream_->time_base, kMicroseconds);
}

}  // namespace pixora::ff
