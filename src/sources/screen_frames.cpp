/*
 * Hands screen pictures from take, reached through sink(), to drain under one mutex. take copies
 * each picture into a buffer taken from a spare pool and queues it, dropping the oldest when the
 * queue is full. drain swaps the whole queue out, stores it through a capture_run outside the
 * lock, then returns the buffers to the spares. pause stops queuing and drains what is left; reset
 * empties the queue and clears the counts.
 */
#include "sources/screen_frames.h"

#include <algorithm>
#include <cstring>

#include "sources/source_error.h"

extern "C" {
#include <libavutil/avutil.h>
}

namespace pixora {

namespace {

std::size_t bounded_capacity(int w, int h, std::size_t wanted) {
    const std::size_t bytes = std::size_t(w) * std::size_t(h) * 4;
    // Called only after the grid check, so bytes is never zero. fits is how many whole pictures
    // kMaxQueueBytes holds; the capacity is the smaller of that and the request, but at least 2.
    const std::size_t fits = screen_frames::kMaxQueueBytes / bytes;
    return std::max<std::size_t>(2, std::min(wanted, fits));
}

}  // namespace

screen_frames::screen_frames(int grid_w, int grid_h, std::size_t capacity)
    : w_(grid_w), h_(grid_h), capacity_(0) {
    if (grid_w < 1 || grid_h < 1 || grid_w > 16384 || grid_h > 16384) {
        throw source_error("The screen cannot be recorded into a grid of " +
                           std::to_string(grid_w) + " x " + std::to_string(grid_h) + " cells");
    }
    capacity_ = bounded_capacity(grid_w, grid_h, capacity);
}

picture_sink screen_frames::sink() {
    // The sink captures this, so this object must outlive every use of the returned sink.
    return [this](const bitmap_view& view) { take(view); };
}

void screen_frames::take(const bitmap_view& view) {
    // The row copy below assumes exactly w_ x h_ pixels of 4 bytes, so any other size is refused
    // before copying.
    if (view.width() != w_ || view.height() != h_ || view.data() == nullptr) {
        throw source_error("The screen recording delivered a picture of " +
                           std::to_string(view.width()) + " x " + std::to_string(view.height()) +
                           " pixels for a grid of " + std::to_string(w_) + " x " +
                           std::to_string(h_) + " cells");
    }
    picture copy;
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (paused_) {
            return;
        }
        // A spare buffer already has the right size, so resize below allocates nothing for it.
        if (!spare_.empty()) {
            copy = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    // The copy is made outside the lock, so a drain is never held up by it.
    copy.resize(std::size_t(w_) * std::size_t(h_));
    // picture holds one 4-byte element per pixel, so row y starts at element y * w_ and takes w_ *
    // 4 bytes; the view's row stride may differ.
    for (int y = 0; y < h_; ++y) {
        std::memcpy(copy.data() + std::size_t(y) * std::size_t(w_), view.row(y),
                    std::size_t(w_) * 4);
    }
    std::lock_guard<std::mutex> hold(lock_);
    // Paused while the copy was made: the buffer goes back to the spares and nothing is queued.
    if (paused_) {
        spare_.push_back(std::move(copy));
        return;
    }
    // A full queue drops its oldest picture, not the new one, and the drop is counted; its buffer
    // becomes a spare.
    if (queue_.size() >= capacity_) {
        spare_.push_back(std::move(queue_.front()));
        queue_.pop_front();
        ++dropped_;
    }
    queue_.push_back(std::move(copy));
}

void screen_frames::store(const std::deque<picture>& batch, capture_run& run, int& stored) {
    check_target(run.target(), h_, w_);
    for (const picture& p : batch) {
        const picture_view view{reinterpret_cast<const std::uint8_t*>(p.data()), w_, h_, 4,
                                std::ptrdiff_t{w_} * 4};
        if (run.store(view)) {
            ++stored;
        }
    }
}

int screen_frames::drain(capture_run& run) {
    std::deque<picture> batch;
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Swapping takes all queued pictures at once and leaves take an empty queue, so storing
        // never holds the lock.
        batch.swap(queue_);
    }
    if (batch.empty()) {
        return 0;
    }
    int stored = 0;
    // recycle runs on both paths, so stored_ counts the frames stored before a failure and no
    // buffer is lost. Spares are trimmed to capacity_ + 1.
    const auto recycle = [&] {
        std::lock_guard<std::mutex> hold(lock_);
        stored_ += stored;
        for (picture& p : batch) {
            spare_.push_back(std::move(p));
        }
        // More spares than the queue can hold would only be memory kept idle.
        spare_.resize(std::min(spare_.size(), capacity_ + 1));
    };
    try {
        store(batch, run, stored);
    } catch (...) {
        recycle();
        throw;
    }
    recycle();
    // Reached only when every picture was stored without throwing.
    run.refresh();
    return stored;
}

int screen_frames::pause(capture_run& run) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Set before the drain, so take queues nothing new while the pictures already queued are
        // stored; the return is how many were stored.
        paused_ = true;
    }
    return drain(run);
}

void screen_frames::resume() {
    std::lock_guard<std::mutex> hold(lock_);
    paused_ = false;
}

bool screen_frames::paused() const {
    std::lock_guard<std::mutex> hold(lock_);
    return paused_;
}

void screen_frames::reset() {
    std::lock_guard<std::mutex> hold(lock_);
    for (picture& p : queue_) {
        spare_.push_back(std::move(p));
    }
    queue_.clear();
    // Same trim as in drain: spares beyond capacity_ + 1 are freed.
    spare_.resize(std::min(spare_.size(), capacity_ + 1));
    paused_ = false;
    stored_ = 0;
    dropped_ = 0;
}

screen_frames_status screen_frames::status() const {
    std::lock_guard<std::mutex> hold(lock_);
    return {stored_, dropped_, queue_.size()};
}

std::string screen_capture_title() {
    // av_version_info gives the version string of the linked FFmpeg libraries.
    return std::string("Pixora screen capture, FFmpeg ") + av_version_info();
}

}  // namespace pixora
