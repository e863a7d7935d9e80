// One run of a frame source into the frame file: an import, a capture from
// "采集" to "暂停", the presses of the colour effect's move keys. Before each
// frame it checks that the project the source started in is still the open
// one, so frames never land in another project or, without one, anywhere.
// Its end commits the counters with the frames they count; a run that fails
// cuts off what it wrote but did not count, so a full disk is not left full
// of frames nobody can see, and commits what it did count.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "frames/capture_step.h"
#include "frames/file_handle.h"
#include "sources/frame_target.h"

namespace pixora {

class capture_run {
  public:
    // Throws source_error for a target without an open project.
    explicit capture_run(frame_target target);
    // A run neither finished nor abandoned is abandoned.
    ~capture_run();
    capture_run(const capture_run&) = delete;
    capture_run& operator=(const capture_run&) = delete;

    const frame_target& target() const { return target_; }
    // The channel layer of the next frames (read anew for every picture).
    void set_channel_mode(int list_RGBWY_p) { target_.list_RGBWY_p = list_RGBWY_p; }

    // The frame file for a frame about to be written: checks that the
    // project is still open; the first call opens the file and gives up the
    // undo of the last frame edit, which this write would spoil.
    const file_handle& file();
    // One picture through the capture step; returns whether a frame was stored.
    bool store(const picture_view& picture);
    // Counts a frame the caller wrote itself through file().
    void count(const capture_plan& plan);
    void refresh() const { refresh_frames(target_); }

    // Ends the run: closes the file, commits the counters, refreshes.
    void finish();
    // Ends a run after a failure; never throws.
    void abandon() noexcept;
    bool ended() const { return ended_; }

  private:
    bool bound() const;
    void commit_counters();

    frame_target target_;
    frame_counters at_start_;
    std::optional<file_handle> file_;
    std::uint64_t size_at_open_ = 0;
    std::vector<std::uint8_t> frame_;
    bool ended_ = false;
};

}  // namespace pixora
