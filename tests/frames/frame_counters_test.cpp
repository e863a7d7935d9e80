#include "frames/frame_counters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pixora {
namespace {

// Records what the refresh shows, and the counters as the strip redraw saw them.
class recording_view : public frames_view {
  public:
    explicit recording_view(const frame_counters& c) : counters_(c) {}
    void set_slider_max(std::int64_t max) override {
        calls.push_back("max " + std::to_string(max));
    }
    void set_total_label(const std::string& text) override { calls.push_back("label " + text); }
    void redraw_strip() override {
        calls.push_back("strip");
        seen_by_strip = counters_;
    }
    std::vector<std::string> calls;
    frame_counters seen_by_strip;

  private:
    const frame_counters& counters_;
};

TEST(FrameCounters, RefreshKeepsWritePositionsWithinTheTotal) {
    struct Case {
        const char* what;
        frame_counters in;
        frame_counters out;
    };
    const Case cases[] = {
        {"empty project", {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"consistent counters stay", {5, 2, 0, 5}, {5, 2, 0, 5}},
        {"positions above the total come down", {9, 12, 30, 7}, {7, 7, 7, 7}},
        {"negative values from a damaged project", {-4, 3, -1, -2}, {0, 0, 0, 0}},
        {"a negative position alone", {-4, 3, 2, 6}, {0, 3, 2, 6}},
    };
    for (const Case& t : cases) {
        frame_counters c = t.in;
        recording_view view(c);
        update_Frames_redis(c, view);
        EXPECT_EQ(c, t.out) << t.what;
        const std::vector<std::string> want = {
            "max " + std::to_string(t.out.z_TotalFrames - 1),
            "label TotalFrames:" + std::to_string(t.out.z_TotalFrames), "strip"};
        EXPECT_EQ(view.calls, want) << t.what;
        EXPECT_EQ(view.seen_by_strip, t.out) << t.what;
    }
}

TEST(FrameCounters, EmptyProjectShowsSliderMaxMinusOneAndZeroTotal) {
    frame_counters c;
    recording_view view(c);
    update_Frames_redis(c, view);
    EXPECT_EQ(view.calls[0], "max -1");
    EXPECT_EQ(view.calls[1], "label TotalFrames:0");
}

TEST(FrameCounters, RecountTakesTheLargestPositionNotThePreviousTotal) {
    frame_counters c{6, 5, 0, 25};
    c.recount();
    EXPECT_EQ(c.z_TotalFrames, 6);
}

TEST(FrameCounters, ChannelModesNameTheirLayerCounter) {
    frame_counters c{1, 2, 3, 4};
    EXPECT_EQ(c.position(*layer_of_mode(0)), 1);
    EXPECT_EQ(c.position(*layer_of_mode(1)), 2);
    EXPECT_EQ(c.position(*layer_of_mode(2)), 3);
    for (int mode : {-1, 3, 255}) {
        EXPECT_FALSE(layer_of_mode(mode).has_value()) << mode;
    }
}

}  // namespace
}  // namespace pixora
