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

// A frame written at a layer's position: the position moves past it and the
// total covers it, but a capture never shrinks the show.
TEST(FrameCounters, AWrittenFrameNeverLowersTheTotal) {
    struct Case {
        frame_counters in;
        channel_layer layer;
        std::int64_t frame;
        frame_counters out;
    };
    const Case cases[] = {
        {{6, 5, 0, 25}, channel_layer::rgb, 5, {6, 5, 0, 25}},  // after a strip click
        {{5, 5, 0, 51}, channel_layer::w, 5, {5, 6, 0, 51}},
        {{25, 5, 0, 25}, channel_layer::rgb, 25, {26, 5, 0, 26}},  // appended
        {{0, 0, 3, 3}, channel_layer::y, 3, {0, 0, 4, 4}},
    };
    for (const Case& t : cases) {
        frame_counters c = t.in;
        c.count_written(t.layer, t.frame);
        EXPECT_EQ(c, t.out) << "frame " << t.frame;
    }
}

// After a delete or multiply: a position at the end of the old show is at the
// end of the new one; a position inside stays where the user put it.
TEST(FrameCounters, AfterAnEditPositionsAtTheEndStayAtTheEnd) {
    struct Case {
        const char* what;
        frame_counters in;
        std::int64_t total;
        frame_counters out;
    };
    const Case cases[] = {
        {"multiply of the last 48 of 197", {197, 197, 0, 197}, 245, {245, 245, 0, 245}},
        {"positions inside stay", {5, 197, 30, 197}, 245, {5, 245, 30, 245}},
        {"delete below inside positions", {150, 197, 0, 197}, 100, {100, 100, 0, 100}},
        {"everything deleted", {10, 3, 0, 10}, 0, {0, 0, 0, 0}},
        {"an empty show", {0, 0, 0, 0}, 0, {0, 0, 0, 0}},
    };
    for (const Case& t : cases) {
        EXPECT_EQ(t.in.after_edit(t.total), t.out) << t.what;
    }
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
