// The Flash source's capture without its window: one movie frame per tick
// goes through the capture step into the frame file, with the final write of
// each frame handed to a background writer so that it overlaps the sampling
// of the next one.
//
// Movie frame next_movie_frame is shown before its pixels are taken, so a run over a movie
// of T frames stores T frames, frame k showing movie frame k.
//
// Each stretch of capturing, from a start or resume to a pause, the end of
// the movie or close, is one capture run: its end commits the counters with
// the frames; a failure cuts off the frame it could not finish.
//
// The counters count a frame only once its write has finished: the frame of
// the running writer is counted when the next tick, a pause, the end of the
// movie or close has waited for it. A failed write is never counted; its
// failure is rethrown by whichever of those calls waits for it, and the
// capture stops there so that a resume takes that movie frame again.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "frames/capture_step.h"
#include "frames/file_handle.h"
#include "frames/frame_counters.h"
#include "sources/capture_run.h"
#include "sources/frame_target.h"
#include "sources/swf/swf_player.h"

namespace pixora {

// At most one frame write in flight, on a thread of its own, through the
// capture run's frame file.
class background_frame_writer {
  public:
    background_frame_writer() = default;
    // Waits for the write; a failure nobody collected with wait() is dropped.
    ~background_frame_writer();
    background_frame_writer(const background_frame_writer&) = delete;
    background_frame_writer& operator=(const background_frame_writer&) = delete;

    // Writes `frame` as frame k of `file`. The caller keeps `file` and
    // `frame` alive and unchanged until wait() returned. Throws
    // std::logic_error if a write is still running (wait first, so that
    // frames land in order).
    void start(const file_handle& file, const frame_grid& grid, std::int64_t k,
               std::span<const std::uint8_t> frame);
    // Waits for the running write and rethrows its failure; returns at once
    // when none runs.
    void wait();
    bool busy() const { return thread_.joinable(); }

  private:
    std::thread thread_;
    std::exception_ptr error_;
};

class flash_session {
  public:
    enum class state : std::uint8_t { idle, capturing, paused };

    // Stops `player` and stretches it to the target's grid; allocates both
    // frame buffers. `player` and the target's counters must outlive the
    // session. Throws source_error without counters, swf_error for a grid
    // the player cannot draw.
    flash_session(swf_player& player, const frame_target& target);
    // Waits for the writer. Call close() first to count its frame.
    ~flash_session();
    flash_session(const flash_session&) = delete;
    flash_session& operator=(const flash_session&) = delete;

    // The channel layer the next tick writes (list_RGBWY_p: 0 RGB, 1 W, 2 Y).
    void set_channel_mode(int list_RGBWY_p) { target_.list_RGBWY_p = list_RGBWY_p; }

    // A new capture over the whole movie: next_movie_frame <- 0. A capture still running is
    // ended first (its writer waited for and counted).
    void start();
    // The same over movie frames first..last, clamped to the movie.
    void start(int first, int last);
    // One capture tick: stores movie frame next_movie_frame and moves next_movie_frame on, or, past
    // the last frame, ends the capture (waiting for the writer, next_movie_frame <- 0). Returns
    // whether a movie frame was taken. Does nothing unless capturing.
    bool tick();
    // Stops ticking; waits for the writer. next_movie_frame survives.
    void pause();
    // Goes on from next_movie_frame after a pause; no effect in any other state.
    void resume();
    // Ends the capture: waits for the writer, next_movie_frame <- 0.
    void close();

    int next_movie_frame() const { return next_movie_frame_; }
    state current() const { return state_; }
    bool capturing() const { return state_ == state::capturing; }
    // The last capture ran to the end of the movie.
    bool finished() const { return finished_; }
    // Frames written and counted since the last start.
    std::int64_t stored() const { return stored_; }
    const frame_target& target() const { return target_; }

  private:
    struct pending_write {
        capture_plan plan;
        int movie_frame = 0;
    };

    void capture(int movie_frame);
    // Waits for the writer and counts its frame; on failure next_movie_frame goes back to
    // the frame it was writing and the failure is rethrown.
    void collect_writer();
    // After a failure: the capture stops, a finished write still counts.
    void stop_after_failure() noexcept;
    void commit(const capture_plan& plan);
    frame_counters projected_counters() const;
    void end_capture(state next);
    // Ends the run, committing its counters (or cutting off what it did not
    // count after a failure).
    void finish_run();

    swf_player& player_;
    frame_target target_;
    std::array<std::vector<std::uint8_t>, 2> buffers_;
    std::size_t next_buffer_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::optional<capture_run> run_;  // before the writer, which uses its file
    background_frame_writer writer_;
    std::optional<pending_write> pending_;
    state state_ = state::idle;
    bool finished_ = false;
    int next_movie_frame_ = 0;
    int last_ = -1;
    std::int64_t stored_ = 0;
};

}  // namespace pixora
