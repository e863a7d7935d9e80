/*
 * Checks capture_movie, which stores a loaded movie's frames into a project's frame file and
 * returns how many it stored, counting each one in both the total and the colour-layer counters.
 */
#include "sources/flash_capture.h"

#include <gtest/gtest.h>

#include "source_fixture.h"
#include "swf/coloured_movie.h"
#include "swf/swf_test_util.h"

namespace pixora {
namespace {

using namespace swf_test;

TEST(FlashCapture, EveryMovieFrameOnceAndInOrder) {
    const std::vector<color> colours = {red, green, blue, white};
    swf_player player;
    player.load_movie_data(coloured_frames_movie(colours, 40, 20));
    ASSERT_EQ(player.total_frames(), 4);
    player.goto_frame(2);  // where the preview happened to stand

    test::source_project project(2, 3);
    // The range 0..99 is cut to the movie's four frames and starts at movie frame 0, not where the
    // player stood.
    EXPECT_EQ(capture_movie(player, project.target(0), 0, 99), 4);
    EXPECT_EQ(project.counters.z_TotalFrames, 4);
    EXPECT_EQ(project.counters.rgb_TotalFrames, 4);
    for (int k = 0; k < 4; ++k) {
        const auto c = project.cell(k, 1, 2);
        EXPECT_EQ(c.R, colours[k].r) << "frame " << k;
        EXPECT_EQ(c.G, colours[k].g) << "frame " << k;
        EXPECT_EQ(c.B, colours[k].b) << "frame " << k;
    }
    // A range stores just those frames, after the ones already there.
    EXPECT_EQ(capture_movie(player, project.target(0), 3, 3), 1);
    EXPECT_EQ(project.counters.z_TotalFrames, 5);
    EXPECT_EQ(project.cell(4, 0, 0).B, 255);
    // A first frame that lies past the last frame stores nothing.
    EXPECT_EQ(capture_movie(player, project.target(0), 5, 2), 0);
}

}  // namespace
}  // namespace pixora
