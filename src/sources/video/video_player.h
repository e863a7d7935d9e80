// What the video source's window does, without the window: load a file, keep
// the slider, the time stamps and the marks, step and seek when the user
// moves the slider, and hand the pictures between the marks to a capture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "layout/bitmap_view.h"
#include "sources/video/picture_sink.h"
#include "sources/video/video_decoder.h"
#include "sources/video/video_timeline.h"

namespace pixora {

class video_player {
  public:
    // grid_w x grid_h is the lamp grid: the size of every delivered picture.
    // Errors are told in language `lang`.
    video_player(int grid_w, int grid_h, language lang = language::en);

    // Loads the file and shows its first picture; the marks cover it whole.
    // Throws video_error and leaves the empty view when it cannot be read or
    // holds no picture (a sound file).
    void load(const std::filesystem::path& file);
    // Back to the empty view: no file, slider disabled at 0.
    void clear();

    // The user moved the slider; steps or seeks to show the picture there.
    void slider_moved(int position);
    // The window was resized: the scale is rebuilt, the position kept.
    void rebuild_scale();

    void mark_start() { marks_.start = scale_.position; }
    // False means "END time > start time" must be shown; the old end stays.
    bool mark_end() { return marks_.set_end(scale_.position); }

    // Delivers the pictures after the start mark up to the end mark (from
    // the first picture when the start mark is at 0; a still picture: its one
    // picture) and returns how many were delivered. Throws video_error, with
    // nothing delivered, when the start mark cannot be reached.
    int capture(const picture_sink& sink);

    const slider_scale& scale() const { return scale_; }
    bool slider_enabled() const { return slider_enabled_; }
    const capture_marks& marks() const { return marks_; }
    std::int64_t duration_us() const { return duration_us_; }
    int frames() const { return frames_; }
    // Time of the current picture; empty when it has none (shown as "N/A").
    std::optional<std::int64_t> current_pts() const { return pts_; }
    bool has_picture() const { return decoder_ && decoder_->has_picture(); }
    bitmap_view picture() const { return decoder_ ? decoder_->picture() : bitmap_view{}; }
    const video_decoder* decoder() const { return decoder_.get(); }

  private:
    void show_current(bool move_slider);
    bool go_to(int position);
    void go_to_start();

    int grid_w_;
    int grid_h_;
    language lang_;
    std::filesystem::path file_;
    std::unique_ptr<video_decoder> decoder_;
    slider_scale scale_;
    bool slider_enabled_ = false;
    int last_position_ = 0;
    bool picture_at_slider_ = true;  // the last move reached its picture
    capture_marks marks_;
    std::int64_t duration_us_ = 0;
    int frames_ = 0;
    std::optional<std::int64_t> pts_;
};

}  // namespace pixora
