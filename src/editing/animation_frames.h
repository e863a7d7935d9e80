// The frame dialogs of the animation page without their widgets: what the
// frame file holds, "删除" (delete a range) and "加倍" (multiply a range),
// with the dialogs' rules for the 1-based numbers the user types.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "editing/workspace.h"
#include "frames/frame_counters.h"
#include "frames/frame_edit.h"
#include "frames/frame_store.h"
#include "frames/frame_undo.h"

namespace pixora {

// The number boxes' limits.
inline constexpr std::int64_t kDeleteStartMax = 9999999;
inline constexpr std::int64_t kDeleteEndMax = 999999;
inline constexpr std::int64_t kMultiplyCountMax = 999999;

struct frame_file_summary {
    frame_counters counters;
    bool has_file = false;
    std::uint64_t file_bytes = 0;
    std::uint64_t frame_bytes = 0;  // h * w * 4
    // Whole frames the file holds (may exceed z_TotalFrames: uncounted
    // frames stay after a capture that set the write positions back).
    std::uint64_t stored_frames() const { return frame_bytes ? file_bytes / frame_bytes : 0; }
};

frame_file_summary summarize_frames(workspace& ws);

// The open project's frame file, frame shape and database. Throws
// frame_error without an open project.
frame_store frame_store_of(workspace& ws);

// "确定" of the delete dialog: the smaller of `start` and `end` is the first
// frame deleted, the larger the last (1-based, inclusive). Then the refresh
// (update_Frames_redis) through `view`. Throws frame_error for numbers out of
// the boxes' ranges or without an open project.
frame_edit_status delete_frame_range(workspace& ws, std::int64_t start, std::int64_t end,
                                     frames_view& view);

// "确定" of the multiply dialog: frames start .. end (1-based, each within
// 1 .. z_TotalFrames) are written `count` more times each (1 .. 999999); a
// start beyond the end repeats nothing. Then the refresh through `view`.
frame_edit_status multiply_frame_range(workspace& ws, std::int64_t start, std::int64_t end,
                                       std::int64_t count, frames_view& view);

// The delete or multiply that "撤销" would undo now, if any.
std::optional<frame_edit_kind> frame_undo_for(workspace& ws);
// "撤销": puts back the frames and counters from before the last delete or
// multiply, then the refresh through `view`. Returns false, changing
// nothing, when there is nothing to undo.
bool undo_frame_range_edit(workspace& ws, frames_view& view);

// The frames the delete dialog's numbers take from a show of `total` frames
// (1-based, inclusive, in either order): first and last within the show, and
// how many; none when the range lies beyond it.
struct delete_span {
    std::int64_t first = 0;
    std::int64_t last = 0;
    std::int64_t count() const { return last >= first ? last - first + 1 : 0; }
};
delete_span frames_to_delete(std::int64_t start, std::int64_t end, std::int64_t total);
// Asked before a delete of more than one frame: "删除第 3 到 7 帧（共 5 帧）？".
std::string delete_question(const delete_span& span, language lang);
// Told when "撤销" finds nothing to undo.
std::string nothing_to_undo_message(language lang);

// What the user is told: "没有效果内容,请录制" / "NO Effec" when there is no
// frame file, "加倍完成" / "Multiple OK" after a multiply (and the same in
// Traditional Chinese).
std::string no_frames_message(language lang);
std::string multiply_done_message(language lang);

// A frames_view for callers without a timeline (scripts): shows nothing.
class silent_frames_view : public frames_view {
  public:
    void set_slider_max(std::int64_t) override {}
    void set_total_label(const std::string&) override {}
    void redraw_strip() override {}
};

}  // namespace pixora
