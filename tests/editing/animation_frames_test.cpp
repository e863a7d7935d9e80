/*
 * Tests the delete and multiply edits on frame ranges, the undo of the last such edit, and how
 * opening a project reconciles its counters with the frame file. Each edit rewrites the frame
 * file, updates the workspace's four counters and reports to a frames_view: slider maximum, total
 * label and one strip redraw. recording_view captures those reports. ids() reads back which test
 * frame sits at each stored position, so gaps and repeats show directly. The delete confirmation
 * text, the file summary and the per-language messages are checked separately.
 */
#include "editing/animation_frames.h"

#include <gtest/gtest.h>

#include "animation_fixture_test.h"
#include "frames/frame_error.h"

namespace pixora {
namespace {

// Keeps the last value passed to each frames_view callback and counts strip redraws. slider_max
// starts at -100, so a test can tell whether set_slider_max was called at all.
struct recording_view : frames_view {
    std::int64_t slider_max = -100;
    std::string label;
    int strips = 0;
    void set_slider_max(std::int64_t m) override { slider_max = m; }
    void set_total_label(const std::string& t) override { label = t; }
    void redraw_strip() override { ++strips; }
};

class AnimationFrames : public test::animation_fixture {
  protected:
    recording_view view;
    // Lists, in file order, the number of the test frame stored at each position, so 0..n-1 means
    // the file is untouched.
    std::vector<std::int64_t> ids() { return test::frame_ids(ws->p_savepath(), shape); }
};

TEST_F(AnimationFrames, DeleteTakesTheNumbersInEitherOrder) {
    with_frames(10);
    // One counter is set below the file's ten frames, to show that delete leaves it at 4 while the
    // other counters drop to the new total of 7.
    ws->counters().w_TotalFrames = 4;
    // The range is given backwards and taken as frames 3..5. Frame numbers start at 1, so ids 2, 3
    // and 4 go and 10 - 3 = 7 frames remain. The slider maximum is the last 0-based index, 7 - 1 =
    // 6.
    EXPECT_EQ(delete_frame_range(*ws, 5, 3, view), frame_edit_status::done);
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{0, 1, 5, 6, 7, 8, 9}));
    EXPECT_EQ(ws->counters(), (frame_counters{7, 4, 0, 7}));
    EXPECT_EQ(view.slider_max, 6);
    EXPECT_EQ(view.label, "TotalFrames:7");
    EXPECT_EQ(view.strips, 1);
}

TEST_F(AnimationFrames, MultiplyRepeatsEachFrameOfTheRange) {
    with_frames(5);
    // Frames 2..3 are ids 1 and 2. A count of 2 adds two copies of each, so each appears three
    // times: 5 + 2 * 2 = 9 frames.
    EXPECT_EQ(multiply_frame_range(*ws, 2, 3, 2, view), frame_edit_status::done);
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{0, 1, 1, 1, 2, 2, 2, 3, 4}));
    EXPECT_EQ(ws->counters(), (frame_counters{9, 9, 0, 9})) << "positions at the end follow it";
    EXPECT_EQ(view.label, "TotalFrames:9");

    // Unlike delete, a backwards range is not swapped here. The call still reports done and the
    // file keeps its 9 frames.
    EXPECT_EQ(multiply_frame_range(*ws, 3, 2, 4, view), frame_edit_status::done);
    EXPECT_EQ(ids().size(), 9u) << "a start beyond the end repeats nothing";
}

TEST_F(AnimationFrames, WithoutAFrameFileNothingChanges) {
    // The counters are set without writing a frame file, so both edits return no_frame_file before
    // touching counters or the view.
    ws->counters() = {3, 3, 0, 3};
    EXPECT_EQ(delete_frame_range(*ws, 1, 2, view), frame_edit_status::no_frame_file);
    EXPECT_EQ(multiply_frame_range(*ws, 1, 2, 2, view), frame_edit_status::no_frame_file);
    EXPECT_EQ(ws->counters(), (frame_counters{3, 3, 0, 3}));
    EXPECT_EQ(view.strips, 0);
    EXPECT_FALSE(summarize_frames(*ws).has_file);
}

TEST_F(AnimationFrames, NumbersOutsideTheDialogBoxesAreRefused) {
    with_frames(5);
    const auto del = [&](std::int64_t a, std::int64_t b) { delete_frame_range(*ws, a, b, view); };
    const auto mul = [&](std::int64_t a, std::int64_t b, std::int64_t m) {
        multiply_frame_range(*ws, a, b, m, view);
    };
    EXPECT_THROW(del(0, 3), frame_error);
    EXPECT_THROW(del(1, kDeleteEndMax + 1), frame_error);
    EXPECT_THROW(del(kDeleteStartMax + 1, 1), frame_error);
    EXPECT_THROW(mul(0, 1, 1), frame_error);
    EXPECT_THROW(mul(1, 6, 1), frame_error);
    EXPECT_THROW(mul(1, 1, 0), frame_error);
    EXPECT_THROW(mul(1, 1, kMultiplyCountMax + 1), frame_error);
    EXPECT_EQ(ids().size(), 5u);
    EXPECT_EQ(view.strips, 0);

    workspace closed;
    // A workspace with no project open is refused as well.
    EXPECT_THROW(delete_frame_range(closed, 1, 1, view), frame_error);
}

TEST_F(AnimationFrames, UndoTakesTheLastEditBackAndTheCountersLandWithTheFrames) {
    with_frames(10);
    ws->counters().w_TotalFrames = 4;
    EXPECT_FALSE(frame_undo_for(*ws).has_value());
    EXPECT_FALSE(undo_frame_range_edit(*ws, view));
    // Deleting 2..9 of 10 leaves 2 frames. The counter set to 4 is now above the total and drops
    // to 2 as well.
    ASSERT_EQ(delete_frame_range(*ws, 2, 9, view), frame_edit_status::done);
    // The new counters are already in the project database, not just in memory.
    EXPECT_EQ(read_frame_counters(ws->project_db().db()), (frame_counters{2, 2, 0, 2}));
    EXPECT_EQ(frame_undo_for(*ws), frame_edit_kind::delete_frames);
    // Undo brings back all 10 frames and the counters as they stood before the edit, 4 included.
    // Afterwards no undo remains.
    ASSERT_TRUE(undo_frame_range_edit(*ws, view));
    EXPECT_EQ(ids().size(), 10u);
    EXPECT_EQ(ws->counters(), (frame_counters{10, 4, 0, 10}));
    EXPECT_EQ(read_frame_counters(ws->project_db().db()), ws->counters());
    EXPECT_EQ(view.label, "TotalFrames:10");
    EXPECT_FALSE(frame_undo_for(*ws).has_value());
}

// Opening a project brings counters and frame file into agreement before
// anything reads them: frames beyond the stored total are counted.
TEST_F(AnimationFrames, OpeningCountsFramesBeyondTheStoredTotal) {
    with_frames(4);
    ws->exit_save();
    const auto file = ws->p_save_filename();
    ws->close_project();
    // Seven frames are written behind the closed project, which had stored 4.
    test::write_frames(file.parent_path(), shape, 7);  // an import cut short before it committed
    workspace reopened;
    reopened.open_p(file);
    EXPECT_EQ(reopened.counters(), (frame_counters{7, 7, 0, 7}));
    // 7 - 4 = 3 frames were counted on opening, and the corrected counters are written back to the
    // database.
    EXPECT_EQ(reopened.frames_on_open().frames_counted, 3);
    EXPECT_EQ(read_frame_counters(reopened.project_db().db()), reopened.counters());
}

TEST(DeleteQuestion, NamesTheFramesWithinTheShow) {
    struct Case {
        std::int64_t start, end, total;
        std::int64_t count;
        const char* en;
    };
    const Case cases[] = {
        {3, 7, 10, 5, "Delete frames 3 to 7 (5 frames)?"},
        {7, 3, 10, 5, "Delete frames 3 to 7 (5 frames)?"},
        {1, 999999, 10, 10, "Delete frames 1 to 10 (10 frames)?"},
        {4, 4, 10, 1, "Delete frames 4 to 4 (1 frames)?"},
        {12, 15, 10, 0, nullptr},
    };
    for (const Case& t : cases) {
        // frames_to_delete puts the pair in order and clamps the end to the total, so 999999
        // becomes 10. A start past the total, 12 of 10, gives count 0, and no question is checked
        // for it.
        const delete_span span = frames_to_delete(t.start, t.end, t.total);
        EXPECT_EQ(span.count(), t.count) << t.start << ".." << t.end;
        if (t.en) {
            EXPECT_EQ(delete_question(span, language::en), t.en);
        }
    }
    EXPECT_EQ(delete_question(frames_to_delete(3, 7, 10), language::cn),
              "删除第 3 到 7 帧（共 5 帧）？");
}

TEST_F(AnimationFrames, SummaryCountsTheStoredFrames) {
    with_frames(4);
    ws->counters().z_TotalFrames = 3;
    const frame_file_summary s = summarize_frames(*ws);
    EXPECT_TRUE(s.has_file);
    // One frame is rows * cols * 4 bytes, 6 * 8 * 4 = 192, and the four frames written make 768.
    EXPECT_EQ(s.frame_bytes, 6u * 8 * 4);
    EXPECT_EQ(s.file_bytes, 4u * 6 * 8 * 4);
    EXPECT_EQ(s.stored_frames(), 4u);
    // The summary reports the counter as set, 3, even though the file holds 4 frames.
    EXPECT_EQ(s.counters.z_TotalFrames, 3);
}

TEST(AnimationMessages, EachLanguageHasItsText) {
    EXPECT_EQ(no_frames_message(language::cn), "没有效果内容,请录制");
    EXPECT_EQ(no_frames_message(language::en), "NO Effec");
    EXPECT_EQ(no_frames_message(language::big), "沒有效果內容,請錄製");
    EXPECT_EQ(multiply_done_message(language::cn), "加倍完成");
    EXPECT_EQ(multiply_done_message(language::en), "Multiple OK");
    EXPECT_EQ(multiply_done_message(language::big), "加倍完成");
}

}  // namespace
}  // namespace pixora
