// The decoder on generated files: what it reports about them, every picture
// in order, stepping and seeking to the right picture, colours landing in the
// right place, still pictures, audio-only and damaged files.
#include "sources/video/video_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <vector>

#include "sources/video/video_error.h"
#include "support/throws.h"
#include "test_media.h"
#include "video_clips.h"

namespace pixora {
namespace {

using test::frame_number;
using test::media;

// The 64x48 numbered source is a quarter of its size on each axis at 16x12.
constexpr int kGridW = 16;
constexpr int kGridH = 12;

// The numbered clip in each container: 10 s, 25 pictures a second.
class numbered_clip : public ::testing::TestWithParam<const char*> {
  protected:
    // The file is the test's parameter and is made on first use.
    video_decoder open() { return video_decoder(media(GetParam()), kGridW, kGridH); }
};

TEST_P(numbered_clip, ReportsItsStreamAndDeliversEveryPictureInOrder) {
    video_decoder d = open();
    const video_info& info = d.info();
    EXPECT_TRUE(info.has_video);
    EXPECT_FALSE(info.single_picture);
    // 250 pictures, one every 40 ms, so picture n is expected at n * 40000 us, within 1 ms.
    EXPECT_NEAR(info.duration_us, 10'000'000, 100'000);
    ASSERT_GT(info.frame_rate_den, 0);
    EXPECT_EQ(info.frame_rate_num / info.frame_rate_den, 25);
    EXPECT_EQ(info.source_width, 64);

    int expected = 0;
    while (d.next_picture()) {
        const bitmap_view p = d.picture();
        ASSERT_EQ(p.width(), kGridW);
        ASSERT_EQ(p.height(), kGridH);
        ASSERT_EQ(frame_number(p), expected) << "picture " << expected;
        ASSERT_TRUE(d.pts_us().has_value());
        EXPECT_NEAR(*d.pts_us(), expected * 40'000, 1'000);
        ++expected;
    }
    EXPECT_EQ(expected, 250);
    // The failed step leaves the last picture, 249, in place.
    EXPECT_FALSE(d.next_picture());  // the end stays the end
    EXPECT_EQ(frame_number(d.picture()), 249);
}

TEST_P(numbered_clip, SeeksToThePictureAtATimeAndStepsBothWays) {
    video_decoder d = open();
    struct step {
        char what;  // 's' seek, 'n' next, 'p' previous
        std::int64_t time_us;
        int picture;
    };
    // A seek lands on the first picture at or after the time. 1.01 s falls between picture 25
    // (1.00 s) and 26 (1.04 s), so it gives 26. 7.333 s gives 184, at 7.36 s, and 60 s, past the
    // end, gives the last, 249. In the long files, which have a single key picture, each step back
    // must decode forward from the start.
    const step steps[] = {
        {'s', 4'000'000, 100}, {'p', 0, 99},
        {'p', 0, 98},          {'n', 0, 99},
        {'n', 0, 100},         {'n', 0, 101},
        {'s', 1'010'000, 26},  {'s', 9'960'000, 249},
        {'p', 0, 248},         {'s', 0, 0},
        {'n', 0, 1},           {'p', 0, 0},
        {'s', 7'333'000, 184}, {'s', 60'000'000, 249},
    };
    for (const step& s : steps) {
        // Each step must report success, and then picture() must show the expected frame.
        const bool ok = s.what == 's' ? d.seek(s.time_us)
                                      : (s.what == 'n' ? d.next_picture() : d.previous_picture());
        ASSERT_TRUE(ok) << s.what << " towards picture " << s.picture;
        EXPECT_EQ(frame_number(d.picture()), s.picture) << s.what << " " << s.time_us;
    }
}

INSTANTIATE_TEST_SUITE_P(containers, numbered_clip,
                         ::testing::Values("numbered.mp4", "numbered.mkv", "numbered.avi",
                                           "numbered.webm", "numbered.ts", "long.ts", "long.mkv",
                                           "long.mp4"),
                         [](const auto& info) {
                             // Test names allow only letters, digits and underscores, so the first
                             // dot becomes one: "numbered.mp4" gives "numbered_mp4".
                             std::string n = info.param;
                             n[n.find('.')] = '_';
                             return n;
                         });

TEST(video_decoder, PreviousOnTheFirstPictureKeepsIt) {
    // A refused step back must not disturb the position: the next step still gives picture 1.
    video_decoder d(media("numbered.mp4"), kGridW, kGridH);
    ASSERT_TRUE(d.next_picture());
    EXPECT_FALSE(d.previous_picture());
    EXPECT_EQ(frame_number(d.picture()), 0);
    ASSERT_TRUE(d.next_picture());
    EXPECT_EQ(frame_number(d.picture()), 1);
}

TEST(video_decoder, QuadrantsLandInTheirCornersOfTheGrid) {
    struct corner {
        int x, y, r, g, b;
    };
    // On the 8x4 grid each 32x32 quadrant covers 4x2 cells. Columns 0 to 2 are checked on the left
    // and 7 to 5 on the right, and each pixel must be fully opaque.
    const corner corners[] = {
        {0, 0, 255, 0, 0}, {7, 0, 0, 255, 0}, {0, 3, 0, 0, 255}, {7, 3, 255, 255, 255}};
    for (const char* file : {"quadrants.mkv", "quadrants.png"}) {
        video_decoder d(media(file), 8, 4);
        ASSERT_TRUE(d.next_picture()) << file;
        for (const corner& c : corners) {
            for (int dx : {0, c.x == 0 ? 1 : -1, c.x == 0 ? 2 : -2}) {
                const argb p = d.picture().get(c.x + dx, c.y);
                EXPECT_TRUE(test::near_colour(p, c.r, c.g, c.b))
                    << file << " at " << c.x + dx << "," << c.y << ": " << test::describe(p);
                EXPECT_EQ(argb_alpha(p), 255);
            }
        }
    }
}

// Phone videos carry a display matrix; the pictures must come turned the
// way FFmpeg's own tools show them (their quadrants as ffmpeg's autorotate
// leaves them), stretched to the grid afterwards.
TEST(video_decoder, RotatedVideosComeUprightAsFfmpegShowsThem) {
    // turn_degrees is the angle read from the display matrix. For these files a rotate tag of 90
    // reads as 270, and 270 as 90. At 45 the picture turns within its frame, so two corners are
    // black.
    const test::rgb_colour red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255},
        black{0, 0, 0};
    struct {
        const char* file;
        double degrees;
        // top left, top right, bottom left, bottom right of the grid
        std::array<test::rgb_colour, 4> corners;
    } cases[] = {
        {"quadrants.mp4", 0, {red, green, blue, white}},
        {"rotated90.mp4", 270, {green, white, red, blue}},
        {"rotated180.mp4", 180, {white, blue, green, red}},
        {"rotated270.mp4", 90, {blue, red, white, green}},
        {"rotated45.mp4", 315, {black, white, red, black}},  // turned within its frame
    };
    constexpr int w = 32;
    constexpr int h = 16;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        video_decoder d(media(c.file), w, h);
        EXPECT_NEAR(d.info().turn_degrees, c.degrees, 1);
        ASSERT_TRUE(d.next_picture());
        ASSERT_EQ(d.picture().width(), w);
        ASSERT_EQ(d.picture().height(), h);
        // One cell in from each corner, with a tolerance of 40, so scaling blur at the edges and
        // quadrant borders does not count.
        const std::array<std::pair<int, int>, 4> at = {
            {{1, 1}, {w - 2, 1}, {1, h - 2}, {w - 2, h - 2}}};
        for (std::size_t i = 0; i < at.size(); ++i) {
            const argb p = d.picture().get(at[i].first, at[i].second);
            EXPECT_TRUE(test::near_colour(p, c.corners[i].r, c.corners[i].g, c.corners[i].b, 40))
                << "corner " << i << ": " << test::describe(p);
        }
    }
}

TEST(video_decoder, StillPicturesAreOnePictureOfTheirColour) {
    const struct {
        const char* file;
        int tolerance;
    } stills[] = {{"still.png", 0}, {"still.bmp", 0}, {"still.gif", 8}, {"still.jpg", 8}};
    for (const auto& s : stills) {
        video_decoder d(media(s.file), 5, 3);
        EXPECT_TRUE(d.info().single_picture) << s.file << " " << d.info().format_name;
        ASSERT_TRUE(d.next_picture()) << s.file;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                const argb p = d.picture().get(x, y);
                ASSERT_TRUE(test::near_colour(p, 200, 60, 20, s.tolerance))
                    << s.file << " at " << x << "," << y << ": " << test::describe(p);
            }
        }
        // A still has no second picture, and seeking in it reports false.
        EXPECT_FALSE(d.next_picture()) << s.file;
        EXPECT_FALSE(d.seek(0)) << s.file;
    }
}

TEST(video_decoder, SolidClipGivesItsColourEverywhere) {
    // The clip is encoded yuv420p at qp 0, so a tolerance of 4 per channel suffices.
    video_decoder d(media("solid.mp4"), 7, 5);  // odd sizes on purpose
    ASSERT_TRUE(d.next_picture());
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            const argb p = d.picture().get(x, y);
            EXPECT_TRUE(test::near_colour(p, 200, 60, 20, 4))
                << x << "," << y << " " << test::describe(p);
        }
    }
}

TEST(video_decoder, AudioOnlyFileOpensWithoutVideo) {
    video_decoder d(media("audio.m4a"), 8, 8);
    // The file opens and reports its duration, but each move reports false and the picture stays
    // empty.
    EXPECT_FALSE(d.info().has_video);
    EXPECT_GT(d.info().duration_us, 900'000);
    EXPECT_FALSE(d.next_picture());
    EXPECT_FALSE(d.previous_picture());
    EXPECT_FALSE(d.seek(500'000));
    EXPECT_FALSE(d.has_picture());
    EXPECT_TRUE(d.picture().empty());
}

// A file cut in half either cannot be opened (MP4 keeps its index at the end)
// or plays its first half and ends; it never crashes or hangs.
TEST(video_decoder, TruncatedFilesFailClearlyOrEndEarly) {
    for (const char* ext : {"mp4", "mkv", "avi", "webm", "ts"}) {
        const auto file = media(std::string("truncated.") + ext);
        // Either the constructor throws a video_error naming the file, or it plays fewer than 250
        // pictures. Afterwards seek and previous_picture must simply return, and their results are
        // not checked.
        try {
            video_decoder d(file, 8, 8);
            int n = 0;
            while (d.next_picture()) {
                ++n;
            }
            EXPECT_LT(n, 250) << ext;
            d.seek(9'000'000);
            d.previous_picture();
        } catch (const video_error& e) {
            EXPECT_NE(std::string(e.what()).find(file.filename().string()), std::string::npos)
                << e.what();
        }
    }
}

TEST(video_decoder, UnreadableFilesGiveAnErrorNamingTheFile) {
    const auto garbage = test::media_dir() / "garbage.mp4";
    std::ofstream(garbage, std::ios::binary) << std::string(4096, '\x5a');
    const auto empty = test::media_dir() / "empty.mkv";
    std::ofstream{empty};
    // Covers 4096 bytes of filler, an empty file and a path that does not exist. Each error must
    // contain the full path.
    for (const auto& file : {garbage, empty, test::media_dir() / "missing.avi"}) {
        EXPECT_TRUE(test::throws<video_error>([&] { video_decoder d(file, 8, 8); },
                                              ::testing::HasSubstr(file.string())));
    }
}

TEST(video_decoder, RefusesImpossibleGridSizes) {
    // A zero, a negative or a 20000-wide side must make the constructor throw.
    for (auto [w, h] : {std::pair{0, 4}, {4, 0}, {-1, 4}, {20000, 4}}) {
        EXPECT_THROW(video_decoder(media("still.png"), w, h), video_error) << w << "x" << h;
    }
}

}  // namespace
}  // namespace pixora
