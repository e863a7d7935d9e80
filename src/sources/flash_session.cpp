#include "sources/flash_session.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "frames/frame_io.h"

namespace pixora {

background_frame_writer::~background_frame_writer() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void background_frame_writer::start(const file_handle& file, const frame_grid& grid, std::int64_t k,
                                    std::span<const std::uint8_t> frame) {
    if (busy()) {
        throw std::logic_error("a frame write is still running");
    }
    error_ = nullptr;
    thread_ = std::thread([this, &file, grid, k, frame] {
        try {
            write_frame(file, grid, k, frame);
        } catch (...) {
            error_ = std::current_exception();
        }
    });
}

void background_frame_writer::wait() {
    if (!thread_.joinable()) {
        return;
    }
    thread_.join();
    if (error_) {
        std::exception_ptr failure = std::exchange(error_, nullptr);
        std::rethrow_exception(failure);
    }
}

flash_session::flash_session(swf_player& player, const frame_target& target)
    : player_(player), target_(target) {
    check_target(target_, target_.grid.h(), target_.grid.w());
    player_.stop();
    player_.set_size(target_.grid.w(), target_.grid.h());
    for (auto& b : buffers_) {
        b.resize(target_.grid.frame_bytes());
    }
    pixels_.resize(std::size_t(target_.grid.cells()) * 3);
}

flash_session::~flash_session() = default;

void flash_session::start() {
    start(0, player_.total_frames() - 1);
}

void flash_session::start(int first, int last) {
    if (state_ != state::idle) {
        close();
    }
    next_movie_frame_ = std::max(first, 0);
    last_ = std::min(last, player_.total_frames() - 1);
    stored_ = 0;
    finished_ = false;
    state_ = state::capturing;
}

bool flash_session::tick() {
    if (!capturing()) {
        return false;
    }
    try {
        if (next_movie_frame_ > last_ || next_movie_frame_ >= player_.total_frames()) {
            end_capture(state::idle);
            finished_ = true;
            next_movie_frame_ = 0;
            return false;
        }
        capture(next_movie_frame_);
        ++next_movie_frame_;
        return true;
    } catch (...) {
        stop_after_failure();
        throw;
    }
}

void flash_session::pause() {
    if (state_ == state::capturing) {
        end_capture(state::paused);
    }
}

void flash_session::resume() {
    if (state_ == state::paused) {
        state_ = state::capturing;
    }
}

void flash_session::close() {
    try {
        end_capture(state::idle);
    } catch (...) {
        // The frame that failed is not counted; nothing is left to resume.
        state_ = state::idle;
        next_movie_frame_ = 0;
        throw;
    }
    next_movie_frame_ = 0;
}

void flash_session::end_capture(state next) {
    try {
        collect_writer();
    } catch (...) {
        // next_movie_frame is back at the frame whose write failed: resume takes it again.
        state_ = state::paused;
        run_.reset();  // abandoned: the unfinished frame is cut off
        throw;
    }
    state_ = next;
    finish_run();
}

void flash_session::finish_run() {
    if (!run_) {
        refresh_frames(target_);
        return;
    }
    try {
        run_->finish();
    } catch (...) {
        run_.reset();
        throw;
    }
    run_.reset();
}

void flash_session::capture(int movie_frame) {
    const frame_grid& grid = target_.grid;
    // Shown first, then copied: the picture is this movie frame, not the
    // one left on screen by the previous tick.
    player_.goto_frame(movie_frame);
    player_.read_pixels(pixels_, pixel_layout::bgr24);
    const picture_view picture{pixels_.data(), grid.w(), grid.h(), 3, std::ptrdiff_t{grid.w()} * 3};
    check_target(target_, grid.h(), grid.w());
    if (!run_) {
        run_.emplace(target_);
    }
    const std::optional<capture_plan> plan =
        plan_capture(projected_counters(), target_.list_RGBWY_p);
    if (!plan || !plan->touches_file()) {
        collect_writer();
        if (plan) {
            commit(*plan);
        }
        return;
    }
    if (pending_ && pending_->plan.frame == plan->frame) {
        // A change of channel mode can merge into the very frame still in
        // writing; its bytes must be on disk before they are read back.
        collect_writer();
    }
    const file_handle& file = run_->file();
    std::vector<std::uint8_t>& buffer = buffers_[next_buffer_];
    fill_capture_frame(file, grid, *plan, picture, buffer);
    collect_writer();
    writer_.start(file, grid, plan->frame, buffer);
    pending_ = pending_write{*plan, movie_frame};
    next_buffer_ ^= 1;
}

void flash_session::collect_writer() {
    if (!pending_) {
        writer_.wait();
        return;
    }
    const pending_write done = *std::exchange(pending_, std::nullopt);
    try {
        writer_.wait();
    } catch (...) {
        next_movie_frame_ = done.movie_frame;
        throw;
    }
    commit(done.plan);
}

void flash_session::stop_after_failure() noexcept {
    if (state_ == state::capturing) {
        state_ = state::paused;
    }
    try {
        collect_writer();
    } catch (...) {
        // The failure already on its way to the caller is the one reported;
        // this frame is simply not counted.
    }
    run_.reset();  // abandoned: counted frames are committed, the rest cut off
}

void flash_session::commit(const capture_plan& plan) {
    commit_capture(*target_.counters, plan);
    ++stored_;
}

frame_counters flash_session::projected_counters() const {
    frame_counters c = *target_.counters;
    if (pending_) {
        commit_capture(c, pending_->plan);
    }
    return c;
}

}  // namespace pixora
