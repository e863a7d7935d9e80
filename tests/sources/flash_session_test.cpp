#include "sources/flash_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "frames/frame_paths.h"
#include "source_fixture.h"
#include "swf/coloured_movie.h"
#include "swf/swf_test_util.h"

namespace pixora {
namespace {

using namespace swf_test;

// A colour of its own for every movie frame.
color colour_of(int k) {
    return {static_cast<std::uint8_t>(10 + 20 * k), static_cast<std::uint8_t>(250 - 15 * k),
            static_cast<std::uint8_t>(7 * k)};
}

// Movie frame k fills the whole stage with colour_of(k).
bytes coloured_movie(int frames) {
    std::vector<color> colours;
    for (int k = 0; k < frames; ++k) {
        colours.push_back(colour_of(k));
    }
    return coloured_frames_movie(colours, 40, 20);
}

class FlashSession : public ::testing::Test {
  protected:
    static constexpr int kRows = 3;
    static constexpr int kCols = 4;

    void load(int frames) {
        player.load_movie_data(coloured_movie(frames));
        ASSERT_EQ(player.total_frames(), frames);
    }
    // Every stored frame k, in every corner and the middle, shows movie frame
    // k + offset in its colour bytes, with `w` in its W byte.
    void expect_movie_frames(std::int64_t count, int offset = 0, std::uint8_t w = 0) {
        for (std::int64_t k = 0; k < count; ++k) {
            const color c = colour_of(int(k) + offset);
            for (const auto& [r, col] : {std::pair{0, 0}, {kRows - 1, kCols - 1}, {1, 2}}) {
                EXPECT_EQ(project.cell(k, r, col), (color_list_class{c.r, c.g, c.b, w}))
                    << "frame " << k << " cell " << r << "," << col;
            }
        }
    }

    swf_player player;
    test::source_project project{kRows, kCols};
};

TEST_F(FlashSession, OneFrameMovieWritesOneFrameThenEnds) {
    load(1);
    player.goto_frame(0);
    flash_session s(player, project.target(0));
    s.start();
    EXPECT_TRUE(s.tick());
    EXPECT_EQ(s.next_movie_frame(), 1);
    EXPECT_FALSE(s.tick());  // the end of the movie
    EXPECT_FALSE(s.capturing());
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(s.next_movie_frame(), 0);
    EXPECT_EQ(project.frames_in_file(), 1u);
    EXPECT_EQ(project.counters, (frame_counters{1, 0, 0, 1}));
    EXPECT_EQ(s.stored(), 1);
    expect_movie_frames(1);
    EXPECT_FALSE(s.tick());  // nothing more once ended
    EXPECT_EQ(project.frames_in_file(), 1u);
}

TEST_F(FlashSession, EmptyMovieWritesNothing) {
    load(0);
    flash_session s(player, project.target(0));
    s.start();
    EXPECT_FALSE(s.tick());
    EXPECT_FALSE(s.capturing());
    EXPECT_FALSE(project.has_frame_file());
    EXPECT_EQ(project.counters, frame_counters{});
}

TEST_F(FlashSession, PauseAndResumeGoOnWhereTheCaptureStood) {
    load(14);
    player.goto_frame(9);  // where the preview happened to stand
    flash_session s(player, project.target(0));
    s.start();
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(s.tick());
    }
    s.pause();
    EXPECT_EQ(s.current(), flash_session::state::paused);
    EXPECT_EQ(s.next_movie_frame(), 10);
    // The pause waited for the writer: all ten frames are on disk and counted.
    EXPECT_EQ(project.counters.z_TotalFrames, 10);
    EXPECT_EQ(project.frames_in_file(), 10u);
    EXPECT_FALSE(s.tick());  // paused: no tick runs
    EXPECT_EQ(s.next_movie_frame(), 10);

    s.resume();
    while (s.tick()) {
    }
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(project.counters, (frame_counters{14, 0, 0, 14}));
    EXPECT_EQ(project.frames_in_file(), 14u);
    expect_movie_frames(14);
    EXPECT_EQ(project.view.label, "TotalFrames:14");
}

TEST_F(FlashSession, CloseMidCaptureKeepsWhatWasWrittenAndCounted) {
    load(8);
    flash_session s(player, project.target(0));
    s.start();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(s.tick());
    }
    s.close();
    EXPECT_EQ(s.next_movie_frame(), 0);
    EXPECT_EQ(s.current(), flash_session::state::idle);
    EXPECT_FALSE(s.finished());
    EXPECT_EQ(project.counters, (frame_counters{5, 0, 0, 5}));
    EXPECT_EQ(project.frames_in_file(), 5u);
    expect_movie_frames(5);
    s.resume();  // closed, not paused: nothing to go on with
    EXPECT_FALSE(s.tick());
    // A new start begins at movie frame 0 again, after the stored frames.
    s.start();
    ASSERT_TRUE(s.tick());
    s.close();
    EXPECT_EQ(project.counters.z_TotalFrames, 6);
    EXPECT_EQ(project.cell(5, 0, 0).R, colour_of(0).r);
}

TEST_F(FlashSession, MergesIntoTheLayerWhileThePreviousFrameIsWriting) {
    // Three frames that the W layer already filled; the RGB layer is empty.
    project.write_frames(3, {1, 2, 3, 200});
    project.counters = {0, 3, 0, 3};
    load(4);
    flash_session s(player, project.target(0));
    s.start();
    while (s.tick()) {
    }
    EXPECT_EQ(project.counters, (frame_counters{4, 3, 0, 4}));
    expect_movie_frames(3, 0, 200);  // colours merged, W kept
    EXPECT_EQ(project.cell(3, 1, 1),
              (color_list_class{colour_of(3).r, colour_of(3).g, colour_of(3).b, 0}));
}

TEST_F(FlashSession, ChannelModeIsReadForEveryPicture) {
    load(3);
    flash_session s(player, project.target(0));
    s.start();
    ASSERT_TRUE(s.tick());  // RGB of frame 0, maybe still in writing
    s.set_channel_mode(1);  // W layer: merges into that same frame 0
    ASSERT_TRUE(s.tick());
    s.set_channel_mode(2);  // Y layer: counted, the file untouched
    ASSERT_TRUE(s.tick());
    s.close();
    EXPECT_EQ(project.counters, (frame_counters{1, 1, 1, 1}));
    EXPECT_EQ(project.frames_in_file(), 1u);
    // The colours of movie frame 0 survived; movie frame 1 is coloured, so W is 0.
    expect_movie_frames(1);
}

TEST_F(FlashSession, AFailedWriteReachesTheCallerAndIsNotCounted) {
    load(3);
    // Every write to this frame file fails with "no space left on device".
    std::filesystem::create_directories(frame_file_path(project.folder()).parent_path());
    std::filesystem::create_symlink("/dev/full", frame_file_path(project.folder()));
    flash_session s(player, project.target(0));
    s.start();
    ASSERT_TRUE(s.tick());  // the write runs in the background
    EXPECT_THROW(s.tick(), std::runtime_error);
    EXPECT_EQ(s.current(), flash_session::state::paused);
    EXPECT_EQ(s.next_movie_frame(), 0);  // a resume takes the failed movie frame again
    EXPECT_EQ(project.counters, frame_counters{});
    EXPECT_EQ(s.stored(), 0);

    s.resume();
    ASSERT_TRUE(s.tick());
    EXPECT_THROW(s.pause(), std::runtime_error);
    EXPECT_EQ(s.next_movie_frame(), 0);
    s.resume();
    ASSERT_TRUE(s.tick());
    EXPECT_THROW(s.close(), std::runtime_error);
    EXPECT_EQ(s.current(), flash_session::state::idle);
    EXPECT_EQ(project.counters, frame_counters{});
}

TEST_F(FlashSession, NeedsAProjectToStoreIn) {
    load(1);
    frame_target t = project.target(0);
    t.counters = nullptr;
    EXPECT_THROW(flash_session(player, t), std::runtime_error);
}

}  // namespace
}  // namespace pixora
