/*
 * Converts decoded frames of any size and pixel format into one fixed-size output frame with
 * swscale. The constructor validates the size and allocates the output buffer once. scale() checks
 * the source and lets prepare() reuse or rebuild the cached converter, then overwrites that same
 * frame. The converter is rebuilt only when the source's size, format, colour space or range
 * change.
 */
#include "sources/video/frame_scaler.h"

#include <string>

#include "sources/video/video_error.h"
#include "sources/video/video_messages.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace pixora::ff {

namespace {
constexpr int kMaxSide = 16384;

// Full-range input (JPEG pictures, some cameras) must not be stretched again.
bool full_range(const AVFrame& f) {
    // An explicit full-range tag wins. Otherwise the YUVJ formats count as full range even when
    // the frame leaves its range unspecified.
    if (f.color_range == AVCOL_RANGE_JPEG) {
        return true;
    }
    switch (f.format) {
        case AV_PIX_FMT_YUVJ420P:
        case AV_PIX_FMT_YUVJ422P:
        case AV_PIX_FMT_YUVJ444P:
        case AV_PIX_FMT_YUVJ440P:
        case AV_PIX_FMT_YUVJ411P:
            return true;
        default:
            return false;
    }
}

// Maps the frame's colour space to a swscale coefficient set; every colour space not listed,
// untagged ones included, falls to the default set.
int sws_space_of(const AVFrame& f) {
    switch (f.colorspace) {
        case AVCOL_SPC_BT709:
            return SWS_CS_ITU709;
        case AVCOL_SPC_BT2020_NCL:
        case AVCOL_SPC_BT2020_CL:
            return SWS_CS_BT2020;
        case AVCOL_SPC_SMPTE240M:
            return SWS_CS_SMPTE240M;
        case AVCOL_SPC_FCC:
            return SWS_CS_FCC;
        default:
            return SWS_CS_DEFAULT;
    }
}
}  // namespace

frame_scaler::frame_scaler(int width, int height, AVPixelFormat format, language lang)
    : lang_(lang), out_(make_frame()) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        throw video_error("A picture size of " + std::to_string(width) + " x " +
                          std::to_string(height) + " is not possible (1 ... 16384 per side)");
    }
    out_->width = width;
    out_->height = height;
    out_->format = format;
    // Alignment 0 lets FFmpeg choose; this one buffer is reused by every later scale() call.
    if (av_frame_get_buffer(out_.get(), 0) < 0) {
        throw video_error("Out of memory while preparing a " + std::to_string(width) + " x " +
                          std::to_string(height) + " picture");
    }
}

void frame_scaler::prepare(const AVFrame& src) {
    // Reuse the converter while all five recorded source properties match; a source alternating
    // between 1280 x 720 and 640 x 360 rebuilds it on each switch.
    if (sws_ && src.width == src_w_ && src.height == src_h_ && src.format == src_format_ &&
        src.colorspace == src_space_ && src.color_range == src_range_) {
        return;
    }
    const auto* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(src.format));
    SwsContext* s = sws_getContext(
        src.width, src.height, static_cast<AVPixelFormat>(src.format), out_->width, out_->height,
        static_cast<AVPixelFormat>(out_->format), SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (s == nullptr) {
        throw video_error(fill(video_text::cannot_convert, lang_,
                               {std::to_string(src.width), std::to_string(src.height),
                                desc != nullptr ? desc->name : "?"}));
    }
    // The old converter is replaced only once a new one exists, and the recorded properties follow
    // it, so a failed sws_getContext keeps the previous converter and key together.
    sws_.reset(s);
    int* inv = nullptr;
    int* table = nullptr;
    int src_full = 0, dst_full = 0, brightness = 0, contrast = 0, saturation = 0;
    if (sws_getColorspaceDetails(s, &inv, &src_full, &table, &dst_full, &brightness, &contrast,
                                 &saturation) >= 0) {
        // Only the source coefficients and source range are replaced; the destination table,
        // destination range, brightness, contrast and saturation read back are passed on
        // unchanged.
        sws_setColorspaceDetails(s, sws_getCoefficients(sws_space_of(src)), full_range(src) ? 1 : 0,
                                 table, dst_full, brightness, contrast, saturation);
    }
    src_w_ = src.width;
    src_h_ = src.height;
    src_format_ = src.format;
    src_space_ = src.colorspace;
    src_range_ = src.color_range;
}

AVFrame& frame_scaler::scale(const AVFrame& src) {
    if (src.width < 1 || src.height < 1 || src.format < 0) {
        throw video_error(video_text::damaged_picture.in(lang_));
    }
    prepare(src);
    // An encoder may still hold the previous output; writing needs our own copy.
    if (av_frame_make_writable(out_.get()) < 0) {
        throw video_error("Out of memory while converting a video picture");
    }
    const int rows =
        sws_scale(sws_.get(), src.data, src.linesize, 0, src.height, out_->data, out_->linesize);
    if (rows <= 0) {
        throw video_error("A video picture could not be converted to the lamp grid size");
    }
    return *out_;
}

bitmap_view frame_scaler::view() const {
    // Reads plane 0 as packed 32-bit pixels; the view shows whatever the latest scale() wrote.
    return {reinterpret_cast<std::uint32_t*>(out_->data[0]), out_->width, out_->height,
            out_->linesize[0]};
}

}  // namespace pixora::ff
