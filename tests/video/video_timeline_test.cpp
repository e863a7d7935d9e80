// The slider and mark arithmetic of the video source.
#include "sources/video/video_timeline.h"

#include <gtest/gtest.h>

namespace pixora {
namespace {

// time_text adds 5 ms (5000 µs), then cuts to milliseconds. So 994'999 becomes 999'999, which
// shows .999, while 995'000 reaches a full second. Hours go past 99 (362'439 s is 100:40:39), a
// negative time shows as zero, and no time shows N/A.
TEST(video_timeline, TimeTextIsHoursMinutesSecondsMillisecondsOfTPlusFiveMs) {
    const struct {
        std::optional<std::int64_t> t;
        const char* text;
    } cases[] = {
        {0, "00:00:00.005"},
        {61'200'000, "00:01:01.205"},
        {994'999, "00:00:00.999"},
        {995'000, "00:00:01.000"},
        {3'600'000'000, "01:00:00.005"},
        {362'439'000'000, "100:40:39.005"},
        {-40'000, "00:00:00.005"},
        {std::nullopt, "N/A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(time_text(c.t), c.text) << c.t.value_or(-1);
    }
}

// Only exact halves go to the even neighbour, in both signs. A value too large for int64 saturates
// at INT64_MAX.
TEST(video_timeline, RoundsHalvesToEven) {
    const std::pair<double, std::int64_t> cases[] = {{0.5, 0},    {1.5, 2},   {2.5, 2},
                                                     {2.4999, 2}, {-1.5, -2}, {1e300, INT64_MAX}};
    for (auto [v, r] : cases) {
        EXPECT_EQ(round_half_even(v), r) << v;
    }
}

// Frames are the duration in seconds times the rate, given by the last two arguments as a
// fraction, rounded half to even. 10.01 s × 30000/1001 is exactly 300. The stream duration,
// second, is used whenever it is not zero. A zero denominator or zero duration gives 0, and
// overflow saturates at INT32_MAX.
TEST(video_timeline, EstimatesFramesFromStreamOrFileDuration) {
    EXPECT_EQ(estimate_frames(10'000'000, 0, 25, 1), 250);
    EXPECT_EQ(estimate_frames(10'000'000, 4'000'000, 25, 1), 100);  // the stream's wins
    EXPECT_EQ(estimate_frames(10'010'000, 0, 30000, 1001), 300);
    EXPECT_EQ(estimate_frames(100'000, 0, 25, 1), 2);  // 2.5 rounds to even
    EXPECT_EQ(estimate_frames(10'000'000, 0, 25, 0), 0);
    EXPECT_EQ(estimate_frames(0, 0, 25, 1), 0);
    EXPECT_EQ(estimate_frames(INT64_MAX, 0, 1000, 1), INT32_MAX);
}

// Position scales with the new maximum: 5 of 10 becomes 125 of 250, and 100 of 250 becomes 200 of
// 500, rounded half to even. A frame count of 0 keeps the old maximum and position, and an old
// maximum of 0 gives position 0.
TEST(video_timeline, SliderScaleFollowsFrameCount) {
    const struct {
        int old_max, old_pos, frames;
        slider_scale expected;
    } cases[] = {
        {10, 0, 250, {250, 25, 12, 0}},  // a 10 s file at 25 pictures a second
        {10, 5, 250, {250, 25, 12, 125}},  {250, 100, 500, {500, 50, 25, 200}},
        {250, 100, 0, {250, 25, 12, 100}},  // a resize keeps everything
        {10, 3, 9, {9, 1, 2, 3}},          {10, 3, 10, {10, 1, 5, 3}},
        {10, 3, 11, {11, 1, 5, 3}},                                    // 3.3 rounds to 3
        {10, 5, 99, {99, 9, 5, 50}},                                   // 49.5 rounds to even
        {10, 7, 100, {100, 10, 5, 70}},    {0, 5, 40, {40, 4, 5, 0}},  // no old scale: position 0
    };
    for (const auto& c : cases) {
        // The frequency 1 and page size 2 passed in are never kept: the rows expect both
        // recomputed from the resulting maximum, even when 0 frames keep the old one.
        const slider_scale s = rebuild_scale({c.old_max, 1, 2, c.old_pos}, c.frames);
        EXPECT_EQ(s.maximum, c.expected.maximum) << c.frames;
        EXPECT_EQ(s.frequency, c.expected.frequency) << c.frames;
        EXPECT_EQ(s.page_size, c.expected.page_size) << c.frames;
        EXPECT_EQ(s.position, c.expected.position) << c.old_pos << "/" << c.old_max;
    }
}

// Position is time × frames / duration, rounded half to even and capped at the maximum: 4.06 s
// gives 101.5, which becomes 102. The seek target goes the other way and truncates, so 1/3 of 1 s
// is 333'333 µs. A zero duration or maximum gives 0.
TEST(video_timeline, MapsTimesAndSliderPositionsBothWays) {
    EXPECT_EQ(slider_position_of(4'000'000, 10'000'000, 250), 100);
    EXPECT_EQ(slider_position_of(4'020'000, 10'000'000, 250), 100);   // 100.5 to even
    EXPECT_EQ(slider_position_of(4'060'000, 10'000'000, 250), 102);   // 101.5 to even
    EXPECT_EQ(slider_position_of(11'000'000, 10'000'000, 250), 250);  // at most the maximum
    EXPECT_EQ(slider_position_of(4'000'000, 0, 250), 0);
    EXPECT_EQ(seek_target_of(100, 250, 10'000'000), 4'000'000);
    EXPECT_EQ(seek_target_of(1, 3, 1'000'000), 333'333);
    EXPECT_EQ(seek_target_of(5, 0, 10'000'000), 0);
}

// Only a difference of exactly one position counts as a step. Any larger jump, in either
// direction, seeks.
TEST(video_timeline, SliderMovesOfOneStepAndLargerSeek) {
    EXPECT_EQ(step_for(7, 7), slider_step::none);
    EXPECT_EQ(step_for(8, 7), slider_step::next);
    EXPECT_EQ(step_for(6, 7), slider_step::previous);
    EXPECT_EQ(step_for(9, 7), slider_step::seek);
    EXPECT_EQ(step_for(0, 7), slider_step::seek);
}

// An end equal to the start is accepted. A refused end returns false and leaves the old end in
// place.
TEST(video_timeline, EndMarkBeforeStartIsRefusedAndTheOldEndStays) {
    capture_marks m{100, 250};
    EXPECT_FALSE(m.set_end(99));
    EXPECT_EQ(m.end, 250);
    EXPECT_TRUE(m.set_end(100));
    EXPECT_EQ(m.end, 100);
    EXPECT_TRUE(m.set_end(150));
    EXPECT_EQ(m.end, 150);
    EXPECT_STREQ(kEndBeforeStartMessage, "END time > start time");
}

// The start picture counts only at 0, so 0 to 20 is 21 and 0 to 0 is 1. Otherwise the count is end
// minus start, where an end of 250 reaches only picture 249, so 200 to 250 is 49. A still image
// always gives 1.
TEST(video_timeline, CaptureTakesPicturesAfterTheStartUpToTheEnd) {
    struct row {
        capture_marks marks;
        bool still;
        int expected;
    };
    // Slider 0 ... 250: the pictures sit at 0 ... 249.
    const row rows[] = {
        {{100, 150}, false, 50}, {{0, 250}, false, 250}, {{0, 20}, false, 21},
        {{40, 40}, false, 0},    {{0, 0}, false, 1},     {{200, 250}, false, 49},
        {{0, 0}, true, 1},       {{0, 1}, true, 1},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(expected_capture_frames(r.marks, r.still, 250), r.expected)
            << r.marks.start << ".." << r.marks.end;
    }
}

}  // namespace
}  // namespace pixora
