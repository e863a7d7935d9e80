/*
 * Encodes pictures to H.264 and muxes them into an MP4 written under a ".part" name. The
 * constructor sets up a yuv420p scaler at the size rounded up to even, then the output context,
 * encoder and stream, and writes the header. write() scales each picture, numbers it and hands it
 * to encode(), which drains every ready packet into the file. finish() flushes, writes the trailer
 * and renames the file; without it the destructor deletes the partial file.
 */
#include "sources/video/mp4_writer.h"

#include <system_error>

#include "sources/video/video_error.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace pixora::ff {

namespace {

constexpr const char* kEncoderName = "libx264";

// Adds 1 to odd values: 5 becomes 6, 6 stays 6.
int even(int v) {
    return v + (v & 1);
}

void check(int rc, const std::string& what, const std::filesystem::path& file) {
    if (rc < 0) {
        throw video_error("Cannot " + what + " the recording '" + file.string() +
                          "': " + ff_error_text(rc));
    }
}

codec_ptr open_encoder(int width, int height, int fps, bool global_header) {
    const AVCodec* codec = avcodec_find_encoder_by_name(kEncoderName);
    if (codec == nullptr) {
        throw video_error(
            "Saving the recording as MP4 needs FFmpeg's H.264 encoder libx264, which this "
            "FFmpeg lacks (on Debian: install libavcodec59 with libx264-164)");
    }
    codec_ptr enc(avcodec_alloc_context3(codec));
    if (!enc) {
        throw video_error("Out of memory while opening the H.264 encoder");
    }
    enc->width = width;
    enc->height = height;
    enc->pix_fmt = AV_PIX_FMT_YUV420P;
    // A time base of 1/fps lets each picture's pts simply be its index.
    enc->time_base = AVRational{1, fps};
    enc->framerate = AVRational{fps, 1};
    enc->gop_size = 15;
    enc->bit_rate = 500000;
    // Set when the container wants codec headers in its global header rather than in the stream.
    if (global_header) {
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    av_opt_set(enc->priv_data, "preset", "ultrafast", 0);
    const int rc = avcodec_open2(enc.get(), codec, nullptr);
    if (rc < 0) {
        throw video_error("Cannot open the H.264 encoder for " + std::to_string(width) + " x " +
                          std::to_string(height) + " pictures: " + ff_error_text(rc));
    }
    return enc;
}

}  // namespace

bool h264_encoder_available() {
    return avcodec_find_encoder_by_name(kEncoderName) != nullptr;
}

mp4_writer::mp4_writer(const std::filesystem::path& file, int width, int height, int fps)
    : file_(file),
      partial_(file.string() + ".part"),
      scaler_(even(width), even(height), AV_PIX_FMT_YUV420P) {
    // Checked before any file is created; only the scaler exists at this point.
    if (fps < 1 || fps > 240) {
        throw video_error("A recording at " + std::to_string(fps) +
                          " pictures a second is not possible (1 ... 240)");
    }
    AVFormatContext* raw = nullptr;
    check(avformat_alloc_output_context2(&raw, nullptr, "mp4", partial_.string().c_str()),
          "prepare", file_);
    out_.reset(raw);
    enc_ = open_encoder(even(width), even(height), fps,
                        (out_->oformat->flags & AVFMT_GLOBALHEADER) != 0);
    open_output();
}

void mp4_writer::open_output() {
    stream_ = avformat_new_stream(out_.get(), nullptr);
    if (stream_ == nullptr) {
        throw video_error("Out of memory while preparing the recording '" + file_.string() + "'");
    }
    check(avcodec_parameters_from_context(stream_->codecpar, enc_.get()), "prepare", file_);
    // The muxer may change the stream's time base in avformat_write_header, which is why encode()
    // rescales each packet.
    stream_->time_base = enc_->time_base;
    check(avio_open(&out_->pb, partial_.string().c_str(), AVIO_FLAG_WRITE), "create", file_);
    check(avformat_write_header(out_.get(), nullptr), "start", file_);
}

mp4_writer::~mp4_writer() {
    if (!finished_) {
        out_.reset();  // closes the file before it is removed
        std::error_code ec;
        // Errors are ignored so the destructor never throws.
        std::filesystem::remove(partial_, ec);
    }
}

void mp4_writer::write(const AVFrame& picture) {
    AVFrame& yuv = scaler_.scale(picture);
    // At 15 pictures a second, picture 30 gets pts 30, that is 2 seconds in.
    yuv.pts = next_pts_++;
    encode(&yuv);
}

void mp4_writer::encode(const AVFrame* frame) {
    // A null frame flushes the encoder; packets are then drained until it needs more input
    // (EAGAIN) or has given everything (EOF).
    check(avcodec_send_frame(enc_.get(), frame), "encode", file_);
    for (;;) {
        const int rc = avcodec_receive_packet(enc_.get(), packet_.get());
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) {
            return;
        }
        check(rc, "encode", file_);
        av_packet_rescale_ts(packet_.get(), enc_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        check(av_interleaved_write_frame(out_.get(), packet_.get()), "write", file_);
    }
}

void mp4_writer::finish() {
    if (finished_) {
        return;
    }
    encode(nullptr);
    check(av_write_trailer(out_.get()), "complete", file_);
    // The file is closed before the rename, and finished_ is set only after it, so a failed rename
    // still leaves the destructor to delete the partial file.
    out_.reset();
    std::filesystem::rename(partial_, file_);
    finished_ = true;
}

}  // namespace pixora::ff
