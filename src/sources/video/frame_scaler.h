// Scales and converts decoded frames to one fixed size and pixel format: the
// lamp grid's w x h in BGRA for the capture step, or yuv420p for the encoder.
#pragma once

#include "layout/bitmap_view.h"
#include "project/language.h"
#include "sources/video/ff_handles.h"

namespace pixora::ff {

class frame_scaler {
  public:
    // Throws video_error for sizes outside 1 ... 16384. Pictures it cannot
    // convert are reported in language `lang`.
    frame_scaler(int width, int height, AVPixelFormat format, language lang = language::en);

    // Converts `source` into the scaler's own output frame and returns it. The
    // source may change size or format from one call to the next.
    AVFrame& scale(const AVFrame& source);
    const AVFrame& output() const { return *out_; }
    // The output as a picture; only meaningful for a 32-bit output format.
    bitmap_view view() const;

  private:
    void prepare(const AVFrame& source);

    language lang_;
    sws_ptr sws_;
    frame_ptr out_;
    // What the cached converter was set up for, to notice a change.
    int src_w_ = 0;
    int src_h_ = 0;
    int src_format_ = AV_PIX_FMT_NONE;
    int src_space_ = -1;
    int src_range_ = -1;
};

}  // namespace pixora::ff
