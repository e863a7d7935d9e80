#include "sources/video/video_reader.h"

#include <algorithm>

#include "sources/video/video_error.h"
#include "sources/video/video_messages.h"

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

video_reader::video_reader(const std::filesystem::path& file, language lang)
    : file_(file), name_(file.string()), lang_(lang) {
    open();
}

void video_reader::open() {
    AVFormatContext* raw = nullptr;
    int rc = avformat_open_input(&raw, name_.c_str(), nullptr, nullptr);
    if (rc < 0) {
        throw video_error(fill(video_text::cannot_open, lang_, {name_, ff_error_text(rc)}));
    }
    input_ptr fmt(raw);
    rc = avformat_find_stream_info(fmt.get(), nullptr);
    if (rc < 0) {
        throw video_error(fill(video_text::cannot_read_streams, lang_, {name_, ff_error_text(rc)}));
    }
    const int index = find_video_stream(*fmt);
    AVStream* stream = index < 0 ? nullptr : fmt->streams[index];
    std::unique_ptr<stream_decoder> decoder;
    std::int64_t origin = 0;
    if (stream != nullptr) {
        decoder = std::make_unique<stream_decoder>(*stream, "'" + name_ + "'", lang_);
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
        throw video_error(fill(video_text::changed_while_open, lang_, {name_}));
    }
}

void video_reader::reset_decoding() {
    draining_ = false;
    has_unread_ = false;
    av_frame_unref(unread_.get());
    has_key_packet_ = false;
    av_packet_unref(key_packet_.get());
}

// The next packet of the file into packet_; false at its end or at a rest
// that cannot be read.
bool video_reader::read_packet() {
    for (int tries = 0; tries < kMaxErrorsInARow; ++tries) {
        const int rc = av_read_frame(fmt_.get(), packet_.get());
        if (rc != AVERROR(EAGAIN)) {
            return rc >= 0;
        }
    }
    return false;
}

// Reads packets of the video stream into the decoder until it has accepted
// one, or starts draining at the end of the file (or at an unreadable rest).
void video_reader::feed_decoder() {
    if (has_key_packet_) {
        has_key_packet_ = false;
        const bool accepted = decoder_->send(key_packet_.get());
        av_packet_unref(key_packet_.get());
        if (accepted) {
            return;
        }
    }
    for (int errors = 0; errors < kMaxErrorsInARow;) {
        if (!read_packet()) {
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

seek_landing video_reader::seek(std::int64_t time_us, std::optional<std::int64_t> key_by_us) {
    if (!decoder_) {
        return seek_landing::failed;
    }
    const auto stream_ts = [this](std::int64_t us) {
        return av_rescale_q(std::max<std::int64_t>(us, 0), kMicroseconds, stream_->time_base) +
               origin_;
    };
    const std::int64_t ts = stream_ts(time_us);
    const int idx = stream_->index;
    const bool ok = avformat_seek_file(fmt_.get(), idx, INT64_MIN, ts, ts, 0) >= 0 ||
                    av_seek_frame(fmt_.get(), idx, ts, AVSEEK_FLAG_BACKWARD) >= 0 ||
                    av_seek_frame(fmt_.get(), idx, ts, AVSEEK_FLAG_ANY) >= 0;
    if (!ok) {
        return seek_landing::failed;
    }
    decoder_->flush();
    reset_decoding();
    return hold_key_packet(stream_ts(key_by_us.value_or(time_us))) ? seek_landing::on_key
                                                                   : seek_landing::too_late;
}

// Reads the video's packets up to its first key picture and keeps that one
// for the decoder: what comes before it cannot be decoded. False when the
// key picture lies after `key_by_ts`, or none comes before that time passes.
bool video_reader::hold_key_packet(std::int64_t key_by_ts) {
    while (read_packet()) {
        if (packet_->stream_index != stream_->index) {
            av_packet_unref(packet_.get());
            continue;
        }
        const std::int64_t t = packet_->pts != AV_NOPTS_VALUE ? packet_->pts : packet_->dts;
        const bool in_time = t == AV_NOPTS_VALUE || t <= key_by_ts;
        if ((packet_->flags & AV_PKT_FLAG_KEY) != 0 && in_time) {
            av_packet_move_ref(key_packet_.get(), packet_.get());
            has_key_packet_ = true;
            return true;
        }
        av_packet_unref(packet_.get());
        if (!in_time) {
            return false;
        }
    }
    return false;
}

std::optional<std::int64_t> video_reader::pts_us(const AVFrame& f) const {
    if (f.best_effort_timestamp == AV_NOPTS_VALUE || stream_ == nullptr) {
        return std::nullopt;
    }
    return av_rescale_q(f.best_effort_timestamp - origin_, stream_->time_base, kMicroseconds);
}

std::span<const std::int32_t> video_reader::display_matrix() const {
    if (stream_ == nullptr) {
        return {};
    }
#if LIBAVCODEC_VERSION_INT >= AV_VERSION_INT(60, 29, 100)
    const AVPacketSideData* sd =
        av_packet_side_data_get(stream_->codecpar->coded_side_data,
                                stream_->codecpar->nb_coded_side_data, AV_PKT_DATA_DISPLAYMATRIX);
    const std::uint8_t* data = sd != nullptr ? sd->data : nullptr;
    const std::size_t size = sd != nullptr ? sd->size : 0;
#else
    std::size_t size = 0;
    const std::uint8_t* data = av_stream_get_side_data(stream_, AV_PKT_DATA_DISPLAYMATRIX, &size);
#endif
    if (data == nullptr || size < 9 * sizeof(std::int32_t)) {
        return {};
    }
    return {reinterpret_cast<const std::int32_t*>(data), 9};
}

}  // namespace pixora::ff
