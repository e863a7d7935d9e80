// What the show-import window does, without the window: hold an opened show
// file, preview its pictures and store a range of them as frames, each
// stretched smoothly to the lamp grid and stored like a captured picture.
#pragma once

#include <QImage>
#include <QSize>
#include <filesystem>
#include <functional>
#include <memory>

#include "sources/capture_run.h"
#include "sources/frame_target.h"
#include "sources/show_file.h"

namespace pixora {

inline constexpr int kShowPreviewSide = 300;

// A picture stretched to w x h with smooth (bilinear-type) scaling.
QImage stretch_picture(const QImage& picture, int w, int h);

class show_import {
  public:
    // Loads the show file (the window is shown); throws source_error or
    // frame_error when it cannot be used, leaving no file open.
    void open(const std::filesystem::path& file);
    // Releases the file (the window is hidden).
    void close() { show_.reset(); }
    bool is_open() const { return show_ != nullptr; }
    // N, or 0 when no file is open.
    int pictures() const { return show_ ? show_->pictures() : 0; }

    // Picture k (1-based) scaled to the preview; all black outside 1..N.
    QImage preview(int k, QSize size = QSize(kShowPreviewSide, kShowPreviewSide)) const;

    // Stores pictures first..last (1-based, inclusive; the range is cut to
    // the pictures the file holds) into the channel layer of `target`, one
    // frame each, as one run: the counters are committed at its end, and a
    // failure cuts off what was not counted. Then refreshes. `progress`
    // hears each picture number as it is stored. Returns the frames stored;
    // 0 when no file is open or the range is empty. The file stays open for
    // further imports.
    int import_range(int first, int last, const frame_target& target,
                     const std::function<void(int)>& progress = {});
    // Stores picture k (1-based) as one frame of `run`, for an import that
    // the window spreads over several events. Returns whether a frame was
    // stored (not in an unknown channel mode, nor without a file).
    bool store_picture(int k, capture_run& run);

  private:
    std::unique_ptr<show_file> show_;
};

}  // namespace pixora
