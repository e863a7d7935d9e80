// The queue between the screen recording's thread and the frame file:
// pictures are stored in the order they came, pausing freezes the counters,
// a full queue gives up its oldest picture, and a recording thread racing
// the drains loses or reorders nothing.
#include "sources/screen_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "source_fixture.h"
#include "sources/source_error.h"
#include "support/throws.h"

namespace pixora {
namespace {

constexpr int kW = 5;
constexpr int kH = 3;

// A recording's picture number `seq`: R = seq, G = 10 x column, B = 10 x row.
// Its rows lie farther apart than their width, as in a padded picture.
class numbered_picture {
  public:
    explicit numbered_picture(int seq, int w = kW, int h = kH)
        : w_(w), h_(h), stride_(w + 3), pixels_(std::size_t(stride_) * h, 0xDEADBEEF) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                pixels_[std::size_t(y * stride_ + x)] =
                    make_argb(std::uint8_t(seq), std::uint8_t(10 * x), std::uint8_t(10 * y));
            }
        }
    }
    bitmap_view view() { return {pixels_.data(), w_, h_, std::ptrdiff_t{stride_} * 4}; }

  private:
    int w_;
    int h_;
    int stride_;
    std::vector<std::uint32_t> pixels_;
};

void deliver(const picture_sink& sink, int first, int last) {
    for (int seq = first; seq <= last; ++seq) {
        numbered_picture p(seq);
        sink(p.view());
    }
}

// The picture numbers of the stored frames, read from their first cell.
std::vector<int> stored_sequence(const test::source_project& project) {
    std::vector<int> out;
    for (std::uint64_t k = 0; k < project.frames_in_file(); ++k) {
        out.push_back(project.cell(std::int64_t(k), 0, 0).R);
    }
    return out;
}

TEST(ScreenFrames, DrainStoresQueuedPicturesInDeliveryOrder) {
    test::source_project project(kH, kW);
    screen_frames frames(kW, kH);
    deliver(frames.sink(), 1, 3);
    EXPECT_EQ(project.frames_in_file(), 0u) << "nothing is written on the recording's thread";
    EXPECT_EQ(frames.status().queued, 3u);

    capture_run run(project.target(0));
    EXPECT_EQ(frames.drain(run), 3);
    EXPECT_EQ(stored_sequence(project), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(project.counters.rgb_TotalFrames, 3);
    EXPECT_EQ(project.counters.z_TotalFrames, 3);
    EXPECT_EQ(project.view.label, "TotalFrames:3");
    // Pixel (x, y) of the padded picture is cell (row y, column x).
    const auto c = project.cell(2, 2, 4);
    EXPECT_EQ(c, (color_list_class{3, 40, 20, 0}));
    EXPECT_EQ(frames.status().stored, 3);
    EXPECT_EQ(frames.status().queued, 0u);
    EXPECT_EQ(frames.drain(run), 0) << "an empty queue stores nothing";
    EXPECT_EQ(project.counters.z_TotalFrames, 3);
}

TEST(ScreenFrames, PauseStoresWhatCameBeforeAndFreezesTheCountersUntilResume) {
    test::source_project project(kH, kW);
    screen_frames frames(kW, kH);
    const picture_sink sink = frames.sink();
    deliver(sink, 1, 2);
    capture_run run(project.target(0));
    EXPECT_EQ(frames.pause(run), 2);
    EXPECT_TRUE(frames.paused());
    const frame_counters at_pause = project.counters;
    EXPECT_EQ(at_pause.rgb_TotalFrames, 2);

    deliver(sink, 3, 5);  // a picture already on its way when the pause was asked for
    EXPECT_EQ(frames.drain(run), 0);
    EXPECT_EQ(project.counters, at_pause);
    EXPECT_EQ(frames.status().queued, 0u);

    frames.resume();
    deliver(sink, 6, 6);
    EXPECT_EQ(frames.drain(run), 1);
    EXPECT_EQ(stored_sequence(project), (std::vector<int>{1, 2, 6}));
}

TEST(ScreenFrames, AFullQueueDropsTheOldestPicturesAndCountsThem) {
    test::source_project project(kH, kW);
    screen_frames frames(kW, kH, 3);
    EXPECT_EQ(frames.capacity(), 3u);
    deliver(frames.sink(), 1, 5);  // the user-interface thread was busy meanwhile
    EXPECT_EQ(frames.status().dropped, 2);
    EXPECT_EQ(frames.status().queued, 3u);
    capture_run run(project.target(0));
    EXPECT_EQ(frames.drain(run), 3);
    EXPECT_EQ(stored_sequence(project), (std::vector<int>{3, 4, 5}));

    frames.reset();
    EXPECT_EQ(frames.status().dropped, 0);
    EXPECT_EQ(frames.status().stored, 0);
}

TEST(ScreenFrames, BigGridsQueueFewerPictures) {
    // 4096 x 4096 pictures are 64 MiB each: two of them fill the queue's memory.
    EXPECT_EQ(screen_frames(4096, 4096).capacity(), 2u);
    EXPECT_EQ(screen_frames(kW, kH, 0).capacity(), 2u);
    EXPECT_EQ(screen_frames(kW, kH).capacity(), screen_frames::kDefaultCapacity);
}

TEST(ScreenFrames, WrongSizesAreClearErrors) {
    EXPECT_THROW(screen_frames(0, 4), source_error);
    EXPECT_THROW(screen_frames(4, -1), source_error);

    screen_frames frames(kW, kH);
    numbered_picture wide(1, kW + 1, kH);
    EXPECT_TRUE(
        test::throws<source_error>([&] { frames.sink()(wide.view()); },
                                   ::testing::HasSubstr("6 x 3 pixels for a grid of 5 x 3")));
    EXPECT_EQ(frames.status().queued, 0u);
}

TEST(ScreenFrames, AProjectOfAnotherGridIsRefusedAndTheViewStillRefreshed) {
    test::source_project other(kH + 1, kW);
    screen_frames frames(kW, kH);
    deliver(frames.sink(), 1, 2);
    {
        capture_run run(other.target(0));
        EXPECT_THROW(frames.drain(run), source_error);
    }  // abandoned: refreshes
    EXPECT_FALSE(other.has_frame_file());
    EXPECT_EQ(other.view.refreshes, 1);
    EXPECT_EQ(frames.status().queued, 0u) << "the pictures of a failed drain are lost";
}

TEST(ScreenFrames, ARecordingThreadRacingTheDrainsLosesAndReordersNothing) {
    test::source_project project(kH, kW);
    screen_frames frames(kW, kH, 4);
    constexpr int kPictures = 250;  // picture numbers must fit the red byte
    std::thread recording([sink = frames.sink()] { deliver(sink, 1, kPictures); });
    std::int64_t drained = 0;
    capture_run run(project.target(0));
    while (drained + frames.status().dropped < kPictures) {
        drained += frames.drain(run);
        std::this_thread::yield();
    }
    recording.join();
    const screen_frames_status s = frames.status();
    EXPECT_EQ(s.stored, drained);
    EXPECT_EQ(s.stored + s.dropped, kPictures);
    EXPECT_EQ(project.counters.rgb_TotalFrames, s.stored);
    const std::vector<int> seq = stored_sequence(project);
    ASSERT_EQ(std::int64_t(seq.size()), s.stored);
    EXPECT_TRUE(std::is_sorted(seq.begin(), seq.end()) &&
                std::adjacent_find(seq.begin(), seq.end()) == seq.end());
    EXPECT_EQ(seq.back(), kPictures) << "the newest picture is never the one dropped";
}

}  // namespace
}  // namespace pixora
