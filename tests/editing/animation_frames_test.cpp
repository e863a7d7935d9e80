#include "editing/animation_frames.h"

#include <gtest/gtest.h>

#include "animation_fixture_test.h"
#include "frames/frame_error.h"

namespace pixora {
namespace {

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
    std::vector<std::int64_t> ids() { return test::frame_ids(ws->p_savepath(), shape); }
};

TEST_F(AnimationFrames, DeleteTakesTheNumbersInEitherOrder) {
    with_frames(10);
    ws->counters().w_TotalFrames = 4;
    EXPECT_EQ(delete_frame_range(*ws, 5, 3, view), frame_edit_status::done);
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{0, 1, 5, 6, 7, 8, 9}));
    EXPECT_EQ(ws->counters(), (frame_counters{7, 4, 0, 7}));
    EXPECT_EQ(view.slider_max, 6);
    EXPECT_EQ(view.label, "TotalFrames:7");
    EXPECT_EQ(view.strips, 1);
}

TEST_F(AnimationFrames, MultiplyRepeatsEachFrameOfTheRange) {
    with_frames(5);
    EXPECT_EQ(multiply_frame_range(*ws, 2, 3, 2, view), frame_edit_status::done);
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{0, 1, 1, 1, 2, 2, 2, 3, 4}));
    EXPECT_EQ(ws->counters(), (frame_counters{5, 5, 0, 9})) << "write positions not raised";
    EXPECT_EQ(view.label, "TotalFrames:9");

    EXPECT_EQ(multiply_frame_range(*ws, 3, 2, 4, view), frame_edit_status::done);
    EXPECT_EQ(ids().size(), 9u) << "a start beyond the end repeats nothing";
}

TEST_F(AnimationFrames, WithoutAFrameFileNothingChanges) {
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
    EXPECT_THROW(delete_frame_range(closed, 1, 1, view), frame_error);
}

TEST_F(AnimationFrames, SummaryCountsTheStoredFrames) {
    with_frames(4);
    ws->counters().z_TotalFrames = 3;
    const frame_file_summary s = summarize_frames(*ws);
    EXPECT_TRUE(s.has_file);
    EXPECT_EQ(s.frame_bytes, 6u * 8 * 4);
    EXPECT_EQ(s.file_bytes, 4u * 6 * 8 * 4);
    EXPECT_EQ(s.stored_frames(), 4u);
    EXPECT_EQ(s.counters.z_TotalFrames, 3);
}

TEST(AnimationMessages, ChineseAndEnglishOnly) {
    EXPECT_EQ(no_frames_message(language::cn), "没有效果内容,请录制");
    EXPECT_EQ(no_frames_message(language::en), "NO Effec");
    EXPECT_EQ(no_frames_message(language::big), "");
    EXPECT_EQ(multiply_done_message(language::cn), "加倍完成");
    EXPECT_EQ(multiply_done_message(language::en), "Multiple OK");
    EXPECT_EQ(multiply_done_message(language::big), "");
}

}  // namespace
}  // namespace pixora
