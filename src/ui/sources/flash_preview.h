// The Flash dialog's own small picture of the movie (ShockwaveFlash1): a
// player of its own, stretched to the control exactly, showing the frame the
// sliders chose. It never plays by itself.
#pragma once

#include <filesystem>

#include "sources/swf/swf_player.h"
#include "ui/common/bitmap_widget.h"

namespace pixora::ui {

class flash_preview : public bitmap_widget {
    Q_OBJECT
  public:
    static constexpr int kWidth = 215;
    static constexpr int kHeight = 160;

    explicit flash_preview(QWidget* parent);

    // Loads the movie and shows its frame 0; throws swf_error (naming the
    // file) and keeps the previous movie when the file cannot be used.
    void load(const std::filesystem::path& file);
    // Back to a black picture without a movie.
    void unload();
    bool has_movie() const { return player_.is_loaded(); }
    int total_frames() const { return player_.total_frames(); }
    int current_frame() const { return player_.current_frame(); }
    // Shows movie frame `frame` (0-based, clamped to the movie).
    void show_frame(int frame);

  private:
    swf_player player_;
};

}  // namespace pixora::ui
