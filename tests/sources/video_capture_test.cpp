// The video source's capture into the frame file: which pictures become
// frames, where their colours land, and that nothing is stored from a file
// that cannot be read.
#include "sources/video_capture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "source_fixture.h"
#include "sources/source_error.h"
#include "sources/video/video_error.h"
#include "support/temp_dir.h"
#include "video/video_clips.h"

namespace pixora {
namespace {

constexpr int kRows = 4;
constexpr int kCols = 8;

bool near(const color_list_class& c, test::rgb_colour want) {
    const auto close = [](int a, int b) { return a - b <= 4 && b - a <= 4; };
    return close(c.R, want.r) && close(c.G, want.g) && close(c.B, want.b);
}

// Every cell of stored frame k shows `left` in the left half, `right` in the
// right. The decoder's colour conversion softens a sharp edge by one pixel
// each side, so the two columns at the edge are left out.
void expect_halves(const test::source_project& p, int k, test::rgb_colour left,
                   test::rgb_colour right) {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (c == kCols / 2 - 1 || c == kCols / 2) {
                continue;
            }
            const color_list_class got = p.cell(k, r, c);
            EXPECT_TRUE(near(got, c < kCols / 2 ? left : right))
                << "frame " << k << " cell " << r << "," << c << " is " << test::str(got);
            EXPECT_EQ(got.W, 0) << "an appended RGB frame keeps W at 0";
        }
    }
}

class VideoCapture : public ::testing::Test {
  protected:
    test::temp_dir media;
    test::source_project project{kRows, kCols};
    video_player player{kCols, kRows};
    std::vector<std::pair<int, int>> heard;  // (done, expected) per picture

    int capture() {
        return capture_video(player, project.target(0), [this](int done, int expected) {
            heard.emplace_back(done, expected);
        });
    }
};

TEST_F(VideoCapture, PicturesAfterTheStartMarkUpToTheEndLandInTheirCells) {
    player.load(test::halves_clip(media.path(), kCols, kRows));
    ASSERT_EQ(player.scale().maximum, 2 * test::kHalvesRate);
    player.slider_moved(5);
    player.mark_start();
    player.slider_moved(15);
    ASSERT_TRUE(player.mark_end());

    // Pictures 6..15: 6..9 from the first second, 10..15 from the second.
    ASSERT_EQ(capture(), 10);
    EXPECT_EQ(project.counters, (frame_counters{10, 0, 0, 10}));
    EXPECT_EQ(project.frames_in_file(), 10u);
    for (int k = 0; k < 10; ++k) {
        const bool first_second = k < 4;
        expect_halves(project, k, first_second ? test::kFirstLeft : test::kSecondLeft,
                      first_second ? test::kFirstRight : test::kSecondRight);
    }
    ASSERT_EQ(heard.size(), 10u);
    EXPECT_EQ(heard.front(), std::make_pair(1, 10));
    EXPECT_EQ(heard.back(), std::make_pair(10, 10));
    EXPECT_GT(project.view.refreshes, 0);

    // The same marks again add after the frames already there.
    ASSERT_EQ(capture(), 10);
    EXPECT_EQ(project.counters, (frame_counters{20, 0, 0, 20}));
    expect_halves(project, 13, test::kFirstLeft, test::kFirstRight);
    expect_halves(project, 19, test::kSecondLeft, test::kSecondRight);
}

TEST_F(VideoCapture, AStillPictureGivesOneFrame) {
    player.load(test::still_picture(media.path(), kCols, kRows));
    ASSERT_EQ(capture(), 1);
    EXPECT_EQ(project.counters, (frame_counters{1, 0, 0, 1}));
    expect_halves(project, 0, test::kStillColour, test::kStillColour);
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{1, 1}}));
}

TEST_F(VideoCapture, AnUnreadableFileStoresNothing) {
    EXPECT_THROW(player.load(test::broken_video(media.path())), video_error);
    EXPECT_EQ(capture(), 0);
    EXPECT_FALSE(project.has_frame_file()) << "a capture of nothing makes no frame file";
    EXPECT_EQ(project.counters, frame_counters{});

    // With frames already stored, they and their counters stay as they were.
    project.write_frames(3, {1, 2, 3, 4});
    project.counters = {3, 3, 0, 3};
    EXPECT_EQ(capture(), 0);
    EXPECT_EQ(project.counters, (frame_counters{3, 3, 0, 3}));
    EXPECT_EQ(project.frames_in_file(), 3u);
    EXPECT_EQ(project.cell(2, 3, 7), (color_list_class{1, 2, 3, 4}));
    EXPECT_TRUE(heard.empty());
}

TEST_F(VideoCapture, PicturesForAnotherGridAreRefused) {
    video_player other(kCols / 2, kRows);
    other.load(test::halves_clip(media.path(), kCols, kRows));
    EXPECT_THROW(capture_video(other, project.target(0)), source_error);
    EXPECT_EQ(project.counters, frame_counters{});
    EXPECT_EQ(project.frames_in_file(), 0u);
}

}  // namespace
}  // namespace pixora
