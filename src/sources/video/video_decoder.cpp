#include "sources/video/video_decoder.h"

#include <algorithm>
#include <string_view>

#include "sources/video/ff_handles.h"
#include "sources/video/frame_scaler.h"
#include "sources/video/picture_turn.h"
#include "sources/video/video_reader.h"

namespace pixora {

namespace {

// A seek that lands after its target is retried this many times from further
// back before the file is read again from its start.
constexpr int kMaxSeekTries = 6;
// Stepping back widens its look-back this many times before reading the file
// from its start.
constexpr int kMaxStepBackTries = 8;

bool is_image_demuxer(std::string_view name) {
    return name == "image2" || (name.size() > 5 && name.substr(name.size() - 5) == "_pipe");
}

video_info describe(const ff::video_reader& reader, const picture_turn& turn) {
    video_info info;
    const AVFormatContext& fmt = reader.format();
    info.format_name = fmt.iformat->name;
    if (fmt.duration != AV_NOPTS_VALUE && fmt.duration > 0) {
        info.duration_us = fmt.duration;  // AV_TIME_BASE is microseconds
    }
    const AVStream* s = reader.stream();
    if (s == nullptr) {
        return info;
    }
    info.has_video = true;
    info.codec_name = avcodec_get_name(s->codecpar->codec_id);
    info.source_width = s->codecpar->width;
    info.source_height = s->codecpar->height;
    info.turn_degrees = turn.degrees();
    AVRational rate = s->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) {
        rate = s->r_frame_rate;
    }
    if (rate.num > 0 && rate.den > 0) {
        info.frame_rate_num = rate.num;
        info.frame_rate_den = rate.den;
    }
    if (s->duration != AV_NOPTS_VALUE && s->duration > 0) {
        info.stream_duration_us = av_rescale_q(s->duration, s->time_base, AVRational{1, 1000000});
    }
    info.single_picture = is_image_demuxer(info.format_name) || s->nb_frames == 1;
    return info;
}

enum class landing { shown, overshot, none };

}  // namespace

struct video_decoder::impl {
    impl(const std::filesystem::path& file, int width, int height, language lang)
        : reader(file, lang),
          turn(picture_turn::from_display_matrix(reader.display_matrix())),
          scaler(turn.swaps_sides() ? height : width, turn.swaps_sides() ? width : height,
                 AV_PIX_FMT_BGRA, lang),
          info(describe(reader, turn)) {
        if (!turn.upright()) {
            turned.emplace(width, height);
        }
    }

    void present(const AVFrame& f) {
        scaler.scale(f);
        if (turned) {
            turn.apply(scaler.view(), turned->view());
        }
        pts = reader.pts_us(f);
        has_picture = true;
    }
    bitmap_view picture() { return turned ? turned->view() : scaler.view(); }
    landing decode_until(std::int64_t target_us, bool accept_overshoot);
    bool seek_to(std::int64_t target_us);
    bool show_last_before(std::int64_t current_us);
    bool step_back(std::int64_t current_us, std::int64_t back_us);

    ff::video_reader reader;
    picture_turn turn;
    ff::frame_scaler scaler;
    std::optional<owned_bitmap> turned;  // only for pictures that must be turned
    video_info info;
    ff::frame_ptr work = ff::make_frame();
    ff::frame_ptr held = ff::make_frame();  // an earlier candidate while scanning
    bool has_picture = false;
    std::optional<std::int64_t> pts;
};

// Decodes up to the first picture at or after the target and shows it (the
// last picture when the target lies beyond the end). A first picture already
// past the target means the seek overshot; unless accepted, nothing is shown.
landing video_decoder::impl::decode_until(std::int64_t target_us, bool accept_overshoot) {
    bool have_earlier = false;
    for (bool first = true; reader.read(work.get()); first = false) {
        const auto t = reader.pts_us(*work);
        if (first && t && *t > target_us && !accept_overshoot) {
            return landing::overshot;
        }
        if (target_us <= 0 || !t || *t >= target_us) {
            present(*work);
            return landing::shown;
        }
        av_frame_unref(held.get());
        av_frame_move_ref(held.get(), work.get());
        have_earlier = true;
    }
    if (have_earlier) {
        present(*held);
        return landing::shown;
    }
    return landing::none;
}

// A seek must start decoding at the key picture before the target. Demuxers
// without an index (MPEG-TS) land anywhere, often after it: each try looks
// further back, and in the end the file is read from its start, so the
// picture shown is the right one in every container.
bool video_decoder::impl::seek_to(std::int64_t target_us) {
    std::int64_t back = 0;
    for (int i = 0; i < kMaxSeekTries; ++i) {
        const std::int64_t at = std::max<std::int64_t>(target_us - back, 0);
        const ff::seek_landing landed = reader.seek(at, target_us);
        if (landed == ff::seek_landing::failed) {
            break;
        }
        if (landed == ff::seek_landing::on_key &&
            decode_until(target_us, false) == landing::shown) {
            return true;
        }
        if (at == 0) {
            break;
        }
        back = back == 0 ? 1000000 : back * 4;
    }
    reader.rewind();
    return decode_until(target_us, true) == landing::shown;
}

// Reads on from the current position and shows the last picture before
// `current_us`; the picture at `current_us` is kept for the next step.
bool video_decoder::impl::show_last_before(std::int64_t current_us) {
    bool found = false;
    while (reader.read(work.get())) {
        const auto t = reader.pts_us(*work);
        if (!t) {
            continue;
        }
        if (*t >= current_us) {
            reader.unread(work.get());
            break;
        }
        av_frame_unref(held.get());
        av_frame_move_ref(held.get(), work.get());
        found = true;
    }
    if (found) {
        present(*held);
    }
    return found;
}

bool video_decoder::impl::step_back(std::int64_t current_us, std::int64_t back_us) {
    for (int i = 0; i < kMaxStepBackTries; ++i, back_us *= 4) {
        const std::int64_t at = std::max<std::int64_t>(current_us - back_us, 0);
        const ff::seek_landing landed = reader.seek(at, current_us - 1);
        if (landed == ff::seek_landing::failed) {
            break;
        }
        if (landed == ff::seek_landing::on_key && show_last_before(current_us)) {
            return true;
        }
        if (at == 0) {
            break;
        }
    }
    reader.rewind();
    if (show_last_before(current_us)) {
        return true;
    }
    // Nothing before it: the current picture stays, and the next step must
    // still follow it, so it is read past.
    if (reader.read(work.get())) {
        const auto t = reader.pts_us(*work);
        if (t && *t > current_us) {
            reader.unread(work.get());
        }
    }
    return false;
}

video_decoder::video_decoder(const std::filesystem::path& file, int width, int height,
                             language lang)
    : impl_(std::make_unique<impl>(file, width, height, lang)) {}
video_decoder::~video_decoder() = default;
video_decoder::video_decoder(video_decoder&&) noexcept = default;
video_decoder& video_decoder::operator=(video_decoder&&) noexcept = default;

const video_info& video_decoder::info() const {
    return impl_->info;
}

bool video_decoder::next_picture() {
    if (!impl_->reader.read(impl_->work.get())) {
        return false;
    }
    impl_->present(*impl_->work);
    return true;
}

bool video_decoder::previous_picture() {
    impl& d = *impl_;
    if (!d.info.has_video || !d.has_picture || !d.pts || *d.pts <= 0) {
        return false;
    }
    std::int64_t one = 40000;  // one picture at 25 a second
    if (d.info.frame_rate_num > 0) {
        one = std::max<std::int64_t>(
            1, av_rescale(1000000, d.info.frame_rate_den, d.info.frame_rate_num));
    }
    return d.step_back(*d.pts, one);
}

bool video_decoder::seek(std::int64_t time_us) {
    impl& d = *impl_;
    if (!d.info.has_video || d.info.single_picture) {
        return false;
    }
    return d.seek_to(time_us);
}

bool video_decoder::has_picture() const {
    return impl_->has_picture;
}

bitmap_view video_decoder::picture() const {
    return impl_->has_picture ? impl_->picture() : bitmap_view{};
}

std::optional<std::int64_t> video_decoder::pts_us() const {
    return impl_->pts;
}

}  // namespace pixora
