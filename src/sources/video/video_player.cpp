#include "sources/video/video_player.h"

#include "sources/video/video_error.h"
#include "sources/video/video_messages.h"

namespace pixora {

video_player::video_player(int grid_w, int grid_h, language lang)
    : grid_w_(grid_w), grid_h_(grid_h), lang_(lang) {
    clear();
}

void video_player::clear() {
    decoder_.reset();
    picture_at_slider_ = true;
    duration_us_ = 0;
    frames_ = 0;
    pts_ = 0;
    slider_enabled_ = false;
    scale_.position = 0;
    rebuild_scale();
    marks_ = {};
}

void video_player::load(const std::filesystem::path& file) {
    clear();
    try {
        decoder_ = std::make_unique<video_decoder>(file, grid_w_, grid_h_, lang_);
        const video_info& info = decoder_->info();
        if (!info.has_video) {
            throw video_error(fill(video_text::no_picture, lang_, {file.string()}));
        }
        file_ = file;
        duration_us_ = info.duration_us;
        slider_enabled_ = duration_us_ > 0 && !info.single_picture && info.has_video;
        frames_ = estimate_frames(info.duration_us, info.stream_duration_us, info.frame_rate_num,
                                  info.frame_rate_den);
        // The first picture is shown even without a known frame rate: a still
        // picture has nothing else to capture.
        if (decoder_->next_picture()) {
            show_current(true);
        }
    } catch (...) {
        clear();  // a half-loaded file must not look loaded
        throw;
    }
    rebuild_scale();
    marks_ = {0, scale_.maximum};
}

void video_player::rebuild_scale() {
    scale_ = pixora::rebuild_scale(scale_, frames_);
    last_position_ = scale_.position;
}

void video_player::show_current(bool move_slider) {
    pts_ = decoder_->pts_us();
    if (move_slider && duration_us_ > 0) {
        scale_.position = slider_position_of(pts_.value_or(0), duration_us_, scale_.maximum);
    }
}

void video_player::slider_moved(int position) {
    const int last = last_position_;
    scale_.position = position;
    if (!slider_enabled_ || !decoder_ || !decoder_->info().has_video || position == last) {
        return;
    }
    picture_at_slider_ = go_to(position);
    if (picture_at_slider_) {
        show_current(false);  // the user's slider position stands
    }
    last_position_ = position;
}

// Steps or seeks the decoder to the picture at a slider position.
bool video_player::go_to(int position) {
    switch (step_for(position, last_position_)) {
        case slider_step::next:
            return decoder_->next_picture();
        case slider_step::previous:
            return decoder_->previous_picture();
        default:
            return decoder_->seek(seek_target_of(position, scale_.maximum, duration_us_));
    }
}

// A capture must begin at its start mark: a seek that cannot land there
// would capture from wherever the decoder stands, so it ends the capture.
void video_player::go_to_start() {
    if (scale_.position == marks_.start && picture_at_slider_) {
        return;
    }
    scale_.position = marks_.start;
    if (!slider_enabled_) {
        return;
    }
    // Where the slider already stands but its picture never came, only a
    // seek can fetch it.
    picture_at_slider_ =
        marks_.start == last_position_
            ? decoder_->seek(seek_target_of(marks_.start, scale_.maximum, duration_us_))
            : go_to(marks_.start);
    if (!picture_at_slider_) {
        throw video_error(
            fill(video_text::cannot_reach_start, lang_,
                 {time_text(seek_target_of(marks_.start, scale_.maximum, duration_us_)),
                  file_.string()}));
    }
    show_current(false);
    last_position_ = marks_.start;
}

int video_player::capture(const picture_sink& sink) {
    if (!decoder_) {
        return 0;
    }
    if (decoder_->info().single_picture) {
        // A still has no picture after the one shown: capture that one.
        if (!decoder_->has_picture()) {
            return 0;
        }
        sink(decoder_->picture());
        return 1;
    }
    go_to_start();
    int count = 0;
    // A capture from the very start takes the file's first picture too; from
    // a later mark it starts after the picture shown there, so that ranges
    // marked one after another join without a picture twice.
    if (marks_.start == 0 && decoder_->has_picture()) {
        sink(decoder_->picture());
        ++count;
    }
    while (decoder_->next_picture()) {
        show_current(false);
        if (duration_us_ > 0) {
            const int pos = slider_position_of(pts_.value_or(0), duration_us_, scale_.maximum);
            if (pos > marks_.end) {
                break;
            }
            scale_.position = pos;
        }
        sink(decoder_->picture());
        ++count;
    }
    last_position_ = scale_.position;
    return count;
}

}  // namespace pixora
