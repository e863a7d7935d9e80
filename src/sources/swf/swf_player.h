// The off-screen Flash player the Flash source drives in place of the
// Flash Player control: load a movie, stop, go to a frame, report the
// frame count, stretch the stage to exactly w x h (each axis on its own)
// over a black background, and hand out the rendered pixels.
//
// Frames are reached by replaying the root timeline's display-list changes
// without drawing, starting from the nearest kept snapshot, so going to
// any frame in any order gives the same picture as playing up to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include <QImage>

#include "sources/swf/display_state.h"
#include "sources/swf/snapshot_store.h"
#include "sources/swf/swf_types.h"

namespace pixora {

class movie;
class swf_renderer;

enum class pixel_layout : std::uint8_t {
    bgr24,   // blue, green, red: 3 bytes a pixel
    bgra32,  // blue, green, red, alpha (not premultiplied): 4 bytes a pixel
};

class swf_player {
  public:
    swf_player();
    ~swf_player();
    swf_player(const swf_player&) = delete;
    swf_player& operator=(const swf_player&) = delete;
    swf_player(swf_player&&) noexcept;
    swf_player& operator=(swf_player&&) noexcept;

    // Loading replaces the current movie only when the new one is read
    // completely; on failure (swf_error, with the file name) nothing changes.
    void load_movie(const std::filesystem::path& file);
    void load_movie_data(std::span<const std::uint8_t> data);
    bool is_loaded() const { return movie_ != nullptr; }
    const movie* current_movie() const { return movie_.get(); }

    // The player never runs by itself; play() only lets advance() move on.
    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    bool is_playing() const { return playing_; }
    // One frame on while playing, back to frame 0 after the last.
    void advance();

    // The frame count the movie header declares (0 with no movie).
    int total_frames() const;
    int current_frame() const { return static_cast<int>(frame_); }
    // 0-based; frames outside the movie are clamped to its first or last.
    // Throws swf_error if the movie would show more objects than allowed.
    void goto_frame(int frame);

    // The movie's stage in whole pixels (1 x 1 without a movie).
    std::pair<int, int> stage_pixels() const;
    // The colour the movie asks for as its background, white when it names
    // none (as Flash players show it); black without a movie.
    rgba movie_background() const;

    // Exact fit: the stage is stretched independently in x and y.
    void set_size(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // Replaces the background (black by default), whatever the movie asks.
    void set_background(rgba color) { background_ = color; }

    // Draws the current frame; the image is width x height, ARGB32
    // premultiplied. Without a movie the picture is the background alone.
    // Throws swf_error for a frame too complex to draw within the limits.
    const QImage& render();
    // Renders and copies the pixels row by row from the top-left, tightly
    // packed; `out` must hold width * height * (3 or 4) bytes.
    void read_pixels(std::span<std::uint8_t> out, pixel_layout layout);

    std::size_t snapshot_count() const { return snapshots_.size(); }

  private:
    void reset_playhead();

    std::unique_ptr<movie> movie_;
    std::unique_ptr<timeline_runner> runner_;
    std::unique_ptr<swf_renderer> renderer_;
    timeline_state state_;
    snapshot_store snapshots_;
    std::size_t frame_ = 0;
    bool playing_ = false;
    int width_ = 1;
    int height_ = 1;
    rgba background_{0, 0, 0, 255};
    QImage image_;
};

}  // namespace pixora
