// The bridge from the screen recording to the frame file. The recording
// delivers its pictures on a thread of its own, while the frame file and the
// frame counters belong to the user-interface thread (which also shows the
// counters). So the sink only copies each picture into a small bounded
// queue, and the user-interface thread drains the queue and runs the capture
// step: one writer, no lock around the file or the counters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "sources/capture_run.h"
#include "sources/video/picture_sink.h"

namespace pixora {

struct screen_frames_status {
    std::int64_t stored = 0;   // pictures stored as frames since start
    std::int64_t dropped = 0;  // oldest pictures given up because the queue was full
    std::size_t queued = 0;    // pictures waiting for the next drain
};

class screen_frames {
  public:
    // Two seconds of pictures at 15 a second: the user-interface thread may be
    // busy that long (a dialog, a redraw) before anything is given up.
    static constexpr std::size_t kDefaultCapacity = 30;
    // The queue never holds more than this many bytes, whatever the grid.
    static constexpr std::size_t kMaxQueueBytes = std::size_t{128} << 20;

    // Pictures are grid_w x grid_h; the queue keeps at most `capacity` of
    // them (fewer for big grids, at least 2). Throws source_error for an
    // empty grid.
    screen_frames(int grid_w, int grid_h, std::size_t capacity = kDefaultCapacity);
    screen_frames(const screen_frames&) = delete;
    screen_frames& operator=(const screen_frames&) = delete;

    // The sink for the recording; any thread. Copies the picture; when the
    // queue is full the oldest waiting picture is dropped and counted. A
    // picture of another size throws source_error, which ends the recording.
    // While paused, pictures are ignored.
    picture_sink sink();

    // User-interface thread: stores every queued picture, in the order they
    // arrived, as frames of the recording's run and refreshes. Returns how
    // many were stored. On a file error the pictures of this drain that were
    // not stored are lost and the error is thrown; the caller abandons the run.
    int drain(capture_run& run);

    // Stores what was delivered before this call and then takes no more
    // pictures until resume(): the counters stay as they are meanwhile.
    int pause(capture_run& run);
    void resume();
    bool paused() const;

    // Forgets queued pictures and the counts, for a new recording.
    void reset();

    screen_frames_status status() const;
    std::size_t capacity() const { return capacity_; }

  private:
    using picture = std::vector<std::uint32_t>;
    void take(const bitmap_view& view);
    void store(const std::deque<picture>& batch, capture_run& run, int& stored);

    int w_;
    int h_;
    std::size_t capacity_;
    mutable std::mutex lock_;  // guards everything below
    std::deque<picture> queue_;
    std::vector<picture> spare_;  // buffers kept for reuse
    bool paused_ = false;
    std::int64_t stored_ = 0;
    std::int64_t dropped_ = 0;
};

// The caption of the screen source's messages: the program and the FFmpeg
// version that records ("Pixora screen capture, FFmpeg 5.1.4").
std::string screen_capture_title();

}  // namespace pixora
