// The video source's window logic without the window: loading, the slider,
// the marks and what a capture between them delivers.
#include "sources/video/video_player.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "sources/video/video_error.h"
#include "support/throws.h"
#include "test_media.h"

extern "C" {
#include <libavutil/log.h>
}

namespace pixora {
namespace {

using test::frame_number;
using test::media;

// Captures and remembers the frame number of every delivered picture.
std::vector<int> capture_numbers(video_player& p) {
    // Numbers are kept in delivery order, so comparing them with range() also checks that pictures
    // come in order, without gaps or repeats. Every caller builds its player at 16 by 8, so every
    // picture must have that size.
    std::vector<int> numbers;
    p.capture([&](const bitmap_view& picture) {
        EXPECT_EQ(picture.width(), 16);
        EXPECT_EQ(picture.height(), 8);
        numbers.push_back(frame_number(picture));
    });
    return numbers;
}

// Inclusive on both ends: range(101, 150) holds 50 numbers. It returns an empty vector when first
// is greater than last.
std::vector<int> range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) {
        v.push_back(i);
    }
    return v;
}

// Ten seconds at 25 pictures a second give 250 frames. The marks default to the whole slider, 0 to
// 250, and the first picture's time of 0 shows as .005 because time_text adds 5 ms.
TEST(video_player, LoadingATenSecondClipSetsScaleMarksAndFirstPicture) {
    video_player p(16, 8);
    p.load(media("numbered.mp4"));
    EXPECT_EQ(p.duration_us(), 10'000'000);
    EXPECT_EQ(p.frames(), 250);
    EXPECT_TRUE(p.slider_enabled());
    EXPECT_EQ(p.scale().maximum, 250);
    EXPECT_EQ(p.scale().frequency, 25);
    EXPECT_EQ(p.scale().page_size, 12);
    EXPECT_EQ(p.scale().position, 0);
    EXPECT_EQ(p.marks().start, 0);
    EXPECT_EQ(p.marks().end, 250);
    ASSERT_TRUE(p.has_picture());
    EXPECT_EQ(frame_number(p.picture()), 0);
    EXPECT_EQ(time_text(p.current_pts()), "00:00:00.005");
}

// Every container must index its frames the same way. Marks at 100 and 150 deliver 101 to 150,
// which is 50 pictures, matching expected_capture_frames. Afterwards the slider rests on the end
// mark.
TEST(video_player, CaptureBetweenMarksTakesThePicturesAfterStartUpToEnd) {
    for (const char* file : {"numbered.mp4", "numbered.mkv", "numbered.avi", "numbered.ts"}) {
        video_player p(16, 8);
        p.load(media(file));
        p.slider_moved(100);
        p.mark_start();
        p.slider_moved(150);
        ASSERT_TRUE(p.mark_end());
        const auto numbers = capture_numbers(p);
        EXPECT_EQ(numbers, range(101, 150)) << file;
        EXPECT_EQ(static_cast<int>(numbers.size()),
                  expected_capture_frames(p.marks(), false, p.scale().maximum));
        EXPECT_EQ(p.scale().position, 150);
    }
}

// A start mark at 0 is the one case where the start picture itself is taken: default marks give
// all 250 pictures, and marks 0 to 20 give 21. A range that starts on the previous end, 20, begins
// at 21.
TEST(video_player, CaptureFromTheStartTakesTheFirstPictureToo) {
    video_player p(16, 8);
    p.load(media("numbered.webm"));
    EXPECT_EQ(capture_numbers(p), range(0, 249)) << "the whole file";
    EXPECT_EQ(expected_capture_frames(p.marks(), false, p.scale().maximum), 250);
    p.slider_moved(0);
    p.mark_start();
    p.slider_moved(20);
    ASSERT_TRUE(p.mark_end());
    EXPECT_EQ(capture_numbers(p), range(0, 20));
    p.slider_moved(20);
    p.mark_start();
    p.slider_moved(40);
    ASSERT_TRUE(p.mark_end());
    EXPECT_EQ(capture_numbers(p), range(21, 40)) << "the next range joins without a repeat";
}

// Where the slider rests between the two marks is irrelevant: capture seeks back to the start mark
// at 30 and delivers only 31 to 40.
TEST(video_player, CaptureSeeksBackToTheStartMark) {
    video_player p(16, 8);
    p.load(media("numbered.mp4"));
    p.slider_moved(30);
    p.mark_start();
    p.slider_moved(200);  // the user looks elsewhere, then marks the end
    p.slider_moved(40);
    ASSERT_TRUE(p.mark_end());
    EXPECT_EQ(capture_numbers(p), range(31, 40));
}

// An end of 50 left of the start at 100 is refused, so the end stays at 250. The capture then runs
// from 101 to the last picture at 249, which is 149 pictures, because the slider reaches 250 but
// the pictures stop at 249.
TEST(video_player, EndMarkLeftOfStartIsRefusedAndTheOldOneStays) {
    video_player p(16, 8);
    p.load(media("numbered.mp4"));
    p.slider_moved(100);
    p.mark_start();
    p.slider_moved(50);
    EXPECT_FALSE(p.mark_end());
    EXPECT_EQ(p.marks().end, 250);
    EXPECT_EQ(capture_numbers(p).size(), 149u);  // 101 ... 249: the old end, the whole rest
}

// Moves of one position (0 to 1 to 2 to 1 to 0, and 125 to 124) step a single picture, while
// larger jumps seek. Each move must show exactly the picture at the new position. Picture 249
// starts at 249 × 40 ms = 9.96 s, and time_text adds 5 ms to that.
TEST(video_player, SliderStepsAndSeeksShowThePictureThere) {
    video_player p(16, 8);
    p.load(media("numbered.mkv"));
    const std::pair<int, int> moves[] = {{1, 1},     {2, 2},     {1, 1},    {0, 0},
                                         {125, 125}, {124, 124}, {249, 249}};
    for (auto [position, picture] : moves) {
        p.slider_moved(position);
        EXPECT_EQ(p.scale().position, position);
        EXPECT_EQ(frame_number(p.picture()), picture) << "slider at " << position;
    }
    EXPECT_EQ(time_text(p.current_pts()), "00:00:09.965");
}

// A still image has no slider, yet capture returns 1 and calls the sink once. The picture is
// scaled to 4 by 2, and the pixel at (3, 1) must be near colour 200, 60, 20.
TEST(video_player, StillPictureCapturesItsOnePicture) {
    for (const char* file : {"still.png", "still.jpg", "still.bmp", "still.gif"}) {
        video_player p(4, 2);
        p.load(media(file));
        EXPECT_FALSE(p.slider_enabled()) << file;
        int delivered = 0;
        EXPECT_EQ(p.capture([&](const bitmap_view& pic) {
            ++delivered;
            EXPECT_TRUE(test::near_colour(pic.get(3, 1), 200, 60, 20)) << file;
        }),
                  1)
            << file;
        EXPECT_EQ(delivered, 1) << file;
    }
}

// The error text must hold both the phrase in the chosen language and the file name. After the
// failed load the player stays empty: no slider, no picture, and capture returns 0 without calling
// the sink.
TEST(video_player, ASoundFileIsRefusedInTheInterfaceLanguage) {
    const struct {
        language lang;
        const char* says;
    } cases[] = {{language::cn, "没有画面"},
                 {language::en, "holds no picture"},
                 {language::big, "沒有畫面"}};
    for (const auto& c : cases) {
        video_player p(4, 2, c.lang);
        EXPECT_TRUE(test::throws<video_error>(
            [&] { p.load(media("audio.m4a")); },
            ::testing::AllOf(::testing::HasSubstr(c.says), ::testing::HasSubstr("audio.m4a"))));
        EXPECT_FALSE(p.slider_enabled());
        EXPECT_FALSE(p.has_picture());
        EXPECT_EQ(p.capture([](const bitmap_view&) { ADD_FAILURE() << "a picture from audio"; }),
                  0);
    }
}

// With a single key picture for the whole clip, reaching 150 means decoding from the start. The
// capture must still give exactly 151 to 200.
TEST(video_player, OneKeyPictureForTheWholeClipStillCapturesBetweenMarks) {
    for (const char* file : {"long.ts", "long.mkv", "long.mp4"}) {
        SCOPED_TRACE(file);
        video_player p(16, 8);
        p.load(media(file));
        p.slider_moved(150);
        p.mark_start();
        p.slider_moved(200);
        ASSERT_TRUE(p.mark_end());
        EXPECT_EQ(capture_numbers(p), range(151, 200));
    }
}

// A raw stream reports a duration of 0, which turns the slider off, but capture still delivers all
// 250 pictures.
TEST(video_player, AClipWithoutDurationIsCapturedWhole) {
    video_player p(16, 8);
    p.load(media("numbered.h264"));
    EXPECT_EQ(p.duration_us(), 0);
    EXPECT_FALSE(p.slider_enabled());
    EXPECT_EQ(capture_numbers(p), range(0, 249));
}

// The FFmpeg log level is saved here and restored at the end.
TEST(video_player, AStartMarkThatCannotBeReachedEndsTheCaptureWithNothingTaken) {
    const int level = av_log_get_level();
    av_log_set_level(AV_LOG_FATAL);  // every picture is damaged: FFmpeg would say so each time
    video_player p(16, 8, language::en);
    p.load(media("dead.mp4"));  // an index of pictures none of which decodes
    ASSERT_TRUE(p.slider_enabled());
    // Slider 100 of 250 on a ten-second clip is 4 s, shown by time_text as 00:00:04.005. The error
    // must name that start mark.
    p.slider_moved(100);
    p.mark_start();
    p.slider_moved(150);
    ASSERT_TRUE(p.mark_end());
    EXPECT_TRUE(test::throws<video_error>(
        [&] { p.capture([](const bitmap_view&) { ADD_FAILURE() << "a picture was taken"; }); },
        ::testing::HasSubstr("start mark at 00:00:04.005")));
    av_log_set_level(level);
}

// A failed load after a good one resets everything, including the slider position that was moved
// to 100.
TEST(video_player, FailedLoadLeavesTheEmptyView) {
    video_player p(4, 2);
    p.load(media("numbered.mp4"));
    p.slider_moved(100);
    EXPECT_THROW(p.load(test::media_dir() / "missing.mp4"), video_error);
    EXPECT_FALSE(p.slider_enabled());
    EXPECT_FALSE(p.has_picture());
    EXPECT_EQ(p.scale().position, 0);
    EXPECT_EQ(p.duration_us(), 0);
    EXPECT_EQ(p.capture([](const bitmap_view&) { ADD_FAILURE(); }), 0);
}

// The sink's exception leaves capture unchanged in type, and no fourth picture is delivered after
// the throwing third call.
TEST(video_player, AnErrorOfTheSinkEndsTheCapture) {
    video_player p(16, 8);
    p.load(media("numbered.mp4"));
    int calls = 0;
    EXPECT_THROW(p.capture([&](const bitmap_view&) {
        if (++calls == 3) {
            throw std::runtime_error("disk full");
        }
    }),
                 std::runtime_error);
    EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace pixora
