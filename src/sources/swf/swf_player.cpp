/*
 * Loads a movie from a file or from bytes, builds a timeline runner and a renderer over the
 * heap-held movie, and keeps the current timeline state together with snapshots of frames already
 * reached. goto_frame reaches any frame by stepping the runner forward from the current frame,
 * from a stored snapshot, or from a fresh start, and stores new snapshots as it passes frames.
 * advance moves one frame and wraps to frame 0. render draws the current state into a reused
 * QImage scaled from stage twips to the chosen size, and read_pixels converts that image to
 * straight alpha and packs it as BGR or BGRA.
 */
#include "sources/swf/swf_player.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "sources/swf/movie.h"
#include "sources/swf/renderer.h"
#include "sources/swf/swf_error.h"
#include "sources/swf/swf_limits.h"

namespace pixora {

// The movie lives on the heap, so the runner's and renderer's references
// to it stay valid when a player is moved.
swf_player::swf_player() = default;
swf_player::~swf_player() = default;
swf_player::swf_player(swf_player&&) noexcept = default;
swf_player& swf_player::operator=(swf_player&&) noexcept = default;

// The size is taken with an error_code so a missing file becomes an swf_error, and it is checked
// against the limit before the buffer is allocated.
void swf_player::load_movie(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        throw swf_error(file.string() + ": cannot read the movie (" + ec.message() + ")");
    }
    if (size > swf_limits::max_file_bytes) {
        throw swf_error(file.string() + ": the movie is larger than " +
                        std::to_string(swf_limits::max_file_bytes >> 20) + " MiB");
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size))) {
        throw swf_error(file.string() + ": cannot read the movie");
    }
    // Errors from parsing are thrown again with the file name in front.
    try {
        load_movie_data(data);
    } catch (const swf_error& e) {
        throw swf_error(file.string() + ": " + e.what());
    }
}

// Parsing and the runner's first state are built in locals before any member is assigned, so a
// throw from parse or start leaves the loaded movie in place. The runner keeps a reference to the
// movie object, which does not move when the unique_ptr is moved into movie_.
void swf_player::load_movie_data(std::span<const std::uint8_t> data) {
    auto m = std::make_unique<movie>(movie::parse(data));
    auto runner = std::make_unique<timeline_runner>(*m);
    timeline_state first = runner->start();
    movie_ = std::move(m);
    runner_ = std::move(runner);
    renderer_ = std::make_unique<swf_renderer>(*movie_);
    state_ = std::move(first);
    reset_playhead();
}

// Frame 0's state is stored as a snapshot so later jumps can start from it.
void swf_player::reset_playhead() {
    frame_ = 0;
    snapshots_.clear();
    snapshots_.store(0, state_);
}

int swf_player::total_frames() const {
    return movie_ ? movie_->header().frame_count : 0;
}

void swf_player::goto_frame(int frame) {
    if (!movie_) {
        return;
    }
    // With a frame count of 0, last is 0 and every request clamps to frame 0.
    const int last = std::max(total_frames() - 1, 0);
    const auto target = static_cast<std::size_t>(std::clamp(frame, 0, last));
    if (target == frame_) {
        return;
    }
    // Replay from here when that is shorter than from the nearest snapshot.
    const auto* snap = snapshots_.at_or_before(target);
    // A snapshot is used when going back, which needs a restart anyway, or when it lies past the
    // current frame and so leaves fewer steps. Example: at frame 10, target 50, snapshot at 40:
    // jump to 40 and step 10 times; with the snapshot at 8 instead, keep stepping from 10. Going
    // back with no snapshot restarts from start().
    if (snap != nullptr && (target < frame_ || snap->first > frame_)) {
        state_ = snap->second;
        frame_ = snap->first;
    } else if (target < frame_) {
        state_ = runner_->start();
        frame_ = 0;
    }
    while (frame_ < target) {
        runner_->step(state_);
        ++frame_;
        // Every frame stepped through is offered to the store, which decides from the frame number
        // whether to keep it.
        if (snapshots_.wants(frame_)) {
            snapshots_.store(frame_, state_);
        }
    }
}

void swf_player::advance() {
    if (!playing_ || !movie_) {
        return;
    }
    // With 5 frames and the playhead on frame 4, 4 + 1 >= 5 so the next frame is 0.
    goto_frame(static_cast<int>(frame_) + 1 >= total_frames() ? 0 : static_cast<int>(frame_) + 1);
}

std::pair<int, int> swf_player::stage_pixels() const {
    if (!movie_) {
        return {1, 1};
    }
    const swf_rect& stage = movie_->header().frame_size;
    const auto pixels = [](double twips) {
        // Twips to whole pixels, at least 1 and at most 2^20. Example: 11000 twips round to 550
        // pixels.
        return static_cast<int>(std::clamp(std::lround(twips / 20.0), 1L, 1L << 20));
    };
    return {pixels(stage.width()), pixels(stage.height())};
}

rgba swf_player::movie_background() const {
    if (!movie_) {
        return {0, 0, 0, 255};
    }
    return movie_->background().value_or(rgba{255, 255, 255, 255});
}

// Out-of-range sizes throw before width_ and height_ change.
void swf_player::set_size(int width, int height) {
    if (width < 1 || height < 1 || width > swf_limits::max_render_side ||
        height > swf_limits::max_render_side) {
        throw swf_error("SWF player: a picture of " + std::to_string(width) + " x " +
                        std::to_string(height) + " pixels is empty or too large");
    }
    width_ = width;
    height_ = height;
}

const QImage& swf_player::render() {
    // The image is reallocated only when the size changed since the last render.
    if (image_.width() != width_ || image_.height() != height_) {
        image_ = QImage(width_, height_, QImage::Format_ARGB32_Premultiplied);
    }
    // The fill uses background_, set by set_background, not the colour the movie asks for.
    image_.fill(QColor(background_.r, background_.g, background_.b, background_.a));
    if (!movie_) {
        return image_;
    }
    const swf_rect& stage = movie_->header().frame_size;
    // Pixels per twip on each axis; the translation maps the stage's top-left corner to pixel (0,
    // 0). Example: a stage 0 to 11000 twips wide drawn 550 pixels wide gives sx = 0.05.
    const double sx = width_ / stage.width();
    const double sy = height_ / stage.height();
    renderer_->render(state_, image_, QTransform(sx, 0, 0, sy, -stage.xmin * sx, -stage.ymin * sy));
    return image_;
}

void swf_player::read_pixels(std::span<std::uint8_t> out, pixel_layout layout) {
    const std::size_t bpp = layout == pixel_layout::bgr24 ? 3 : 4;
    if (out.size() < std::size_t(width_) * std::size_t(height_) * bpp) {
        throw swf_error("SWF player: the pixel buffer holds " + std::to_string(out.size()) +
                        " bytes, too few for " + std::to_string(width_) + " x " +
                        std::to_string(height_) + " pixels");
    }
    // Converting to ARGB32 undoes the premultiplication, so the bytes written carry straight
    // colour values.
    const QImage straight = render().convertToFormat(QImage::Format_ARGB32);
    std::uint8_t* dst = out.data();
    for (int y = 0; y < height_; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        for (int x = 0; x < width_; ++x) {
            *dst++ = static_cast<std::uint8_t>(qBlue(line[x]));
            *dst++ = static_cast<std::uint8_t>(qGreen(line[x]));
            *dst++ = static_cast<std::uint8_t>(qRed(line[x]));
            // Alpha is written only for bgra32; bgr24 packs 3 bytes a pixel.
            if (bpp == 4) {
                *dst++ = static_cast<std::uint8_t>(qAlpha(line[x]));
            }
        }
    }
}

}  // namespace pixora
