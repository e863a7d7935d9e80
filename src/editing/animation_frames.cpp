/*
 * Turns the delete, multiply and undo actions of the frame dialogs into calls on the project's
 * frame store. Each action needs an open project and checks the typed numbers, against fixed box
 * limits or the current frame count. It then builds a frame_store from the project database, save
 * path and the design canvas's rows and columns. On a done status it refreshes the timeline
 * through the given frames_view. The remaining functions only compute what the dialogs show: the
 * file summary, the span and question before a delete, and the translated messages.
 */
#include "editing/animation_frames.h"

#include <algorithm>
#include <system_error>

#include "frames/frame_error.h"
#include "frames/frame_grid.h"
#include "frames/frame_paths.h"

namespace pixora {

namespace {

constexpr tr_text kNoFrames{"没有效果内容,请录制", "NO Effec", "沒有效果內容,請錄製"};
constexpr tr_text kMultiplyDone{"加倍完成", "Multiple OK", "加倍完成"};
constexpr tr_text kDeleteQuestion{"删除第 {} 到 {} 帧（共 {} 帧）？",
                                  "Delete frames {} to {} ({} frames)?",
                                  "刪除第 {} 到 {} 幀（共 {} 幀）？"};
constexpr tr_text kNothingToUndo{"没有可以撤销的删除或加倍（之后帧已改变）。",
                                 "There is no delete or multiply to undo (the frames have "
                                 "changed since).",
                                 "沒有可以撤消的刪除或加倍（之後幀已改變）。"};

// The frame shape comes from the design canvas, with h as rows and w as columns, passed in that
// order.
frame_grid project_grid(workspace& ws) {
    const z_canvas_class c = ws.design_surface().get_canvas();
    return frame_grid(c.h, c.w);
}

void require_project(workspace& ws) {
    if (!ws.has_project()) {
        static constexpr tr_text kNoProject{"没有打开的项目", "No project is open",
                                            "沒有打開的項目"};
        throw frame_error(fill_all(kNoProject, {}));
    }
}

// Both ends are inclusive. With lo 1 and hi 5, the values 0 and 6 throw while 1 and 5 pass. The
// message names the value and the range.
void require_range(std::int64_t v, std::int64_t lo, std::int64_t hi, const std::string& what) {
    if (v < lo || v > hi) {
        throw frame_error(what + " " + std::to_string(v) + " is outside " + std::to_string(lo) +
                          " .. " + std::to_string(hi));
    }
}

// With the error_code overload, a missing or unreadable path gives false instead of throwing, and
// such a path counts as no frame file.
bool has_frame_file(workspace& ws) {
    std::error_code ec;
    return ws.has_project() &&
           std::filesystem::is_regular_file(frame_file_path(ws.p_savepath()), ec);
}

}  // namespace

frame_file_summary summarize_frames(workspace& ws) {
    frame_file_summary s;
    s.counters = ws.counters();
    s.frame_bytes = project_grid(ws).frame_bytes();
    s.has_file = has_frame_file(ws);
    if (s.has_file) {
        // The size is read only after the check found a regular file, so a project without a frame
        // file keeps file_bytes at 0.
        s.file_bytes = std::filesystem::file_size(frame_file_path(ws.p_savepath()));
    }
    return s;
}

frame_store frame_store_of(workspace& ws) {
    require_project(ws);
    return {ws.project_db().db(), ws.p_savepath(), project_grid(ws)};
}

frame_edit_status delete_frame_range(workspace& ws, std::int64_t start, std::int64_t end,
                                     frames_view& view) {
    require_project(ws);
    require_range(start, 1, kDeleteStartMax, "The first frame");
    require_range(end, 1, kDeleteEndMax, "The last frame");
    // Converts the typed 1-based numbers to 0-based indexes in order. For example, start 7 and end
    // 3 give first 2 and last 6.
    const std::int64_t first = std::min(start, end) - 1;
    const std::int64_t last = std::max(start, end) - 1;
    const frame_edit_status st = deletframes(frame_store_of(ws), ws.counters(), first, last);
    // Only a done status refreshes the view. Any other status is returned with the view untouched.
    if (st == frame_edit_status::done) {
        update_Frames_redis(ws.counters(), view);
    }
    return st;
}

frame_edit_status multiply_frame_range(workspace& ws, std::int64_t start, std::int64_t end,
                                       std::int64_t count, frames_view& view) {
    require_project(ws);
    // Without a frame file, the function returns before any number is checked, so the caller can
    // show no_frames_message.
    if (!has_frame_file(ws)) {
        return frame_edit_status::no_frame_file;
    }
    // The start and end limits follow the current frame count. With 0 frames, every start throws.
    const std::int64_t total = ws.counters().z_TotalFrames;
    require_range(start, 1, total, "The first frame");
    require_range(end, 1, total, "The last frame");
    require_range(count, 1, kMultiplyCountMax, "The multiple");
    // These numbers are passed 1-based and unordered, unlike the 0-based, ordered pair that delete
    // passes.
    const frame_edit_status st = HY_Multiple(frame_store_of(ws), ws.counters(), start, end, count);
    if (st == frame_edit_status::done) {
        update_Frames_redis(ws.counters(), view);
    }
    return st;
}

std::optional<frame_edit_kind> frame_undo_for(workspace& ws) {
    // Without a project, nothing is offered, and frame_store_of is never reached, so nothing
    // throws.
    if (!ws.has_project()) {
        return std::nullopt;
    }
    return frame_undo_offered(frame_store_of(ws));
}

bool undo_frame_range_edit(workspace& ws, frames_view& view) {
    // No project check runs here, so frame_store_of throws frame_error when none is open.
    if (!undo_frame_edit(frame_store_of(ws), ws.counters())) {
        return false;
    }
    update_Frames_redis(ws.counters(), view);
    return true;
}

delete_span frames_to_delete(std::int64_t start, std::int64_t end, std::int64_t total) {
    // Orders the numbers and clamps them to 1 .. total. Start 8, end 3, total 5 gives first 3,
    // last 5, count 3. Start 9, end 7, total 5 gives first 7, last 5, count 0.
    return {std::max<std::int64_t>(std::min(start, end), 1), std::min(std::max(start, end), total)};
}

std::string delete_question(const delete_span& span, language lang) {
    // The placeholders are filled in order: first frame, last frame, count.
    return fill(
        kDeleteQuestion, lang,
        {std::to_string(span.first), std::to_string(span.last), std::to_string(span.count())});
}

std::string nothing_to_undo_message(language lang) {
    return kNothingToUndo.in(lang);
}

std::string no_frames_message(language lang) {
    return kNoFrames.in(lang);
}

std::string multiply_done_message(language lang) {
    return kMultiplyDone.in(lang);
}

}  // namespace pixora
