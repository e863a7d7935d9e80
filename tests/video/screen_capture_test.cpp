// Screen capture on a private Xvfb screen: a red background with a green
// window on its right gives red-left, green-right pictures of the grid size,
// pausing stops the pictures, and the MP4 side output plays back the same.
#include "sources/video/screen_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "sources/video/video_decoder.h"
#include "sources/video/video_error.h"
#include "support/throws.h"
#include "test_media.h"
#include "x_screen.h"

namespace pixora {
namespace {

using namespace std::chrono_literals;

// The 200x100 region is delivered at this size, so each cell covers 25x25 screen pixels. The
// colour checks read only columns 0, 1, 6 and 7.
constexpr int kGridW = 8;
constexpr int kGridH = 4;

// Keeps the count and a copy of the last picture, as a capture step would.
struct picture_log {
    // Both the sink and at() take this lock, so a reader never sees a picture half copied.
    std::mutex lock;
    std::vector<argb> last;
    int width = 0;
    int height = 0;
    int count = 0;

    // Copies row by row through row(y), which leaves out any gap between rows of the view; last
    // then holds width * height pixels with no gaps, which at() relies on.
    picture_sink sink() {
        return [this](const bitmap_view& p) {
            std::lock_guard<std::mutex> hold(lock);
            width = p.width();
            height = p.height();
            last.clear();
            for (int y = 0; y < p.height(); ++y) {
                last.insert(last.end(), p.row(y), p.row(y) + p.width());
            }
            ++count;
        };
    }
    argb at(int x, int y) {
        std::lock_guard<std::mutex> hold(lock);
        // Packed index y * width + x: (7,3) on the 8x4 grid is 31, the last pixel. vector::at
        // throws std::out_of_range if no picture has arrived yet.
        return last.at(static_cast<std::size_t>(y * width + x));
    }
};

// Waits (at most 20 s, for a loaded machine) until the condition holds.
template <class F>
bool eventually(F condition) {
    // The deadline is checked only after a failed check, so a condition that holds returns true at
    // once. Otherwise the condition is polled every 20 ms.
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// Left half red, right half green, inside the region (100,100) 200x100. The
// columns next to the middle may blend, more so after yuv420p encoding.
void expect_red_left_green_right(const std::function<argb(int, int)>& at, const char* what) {
    for (int y = 0; y < kGridH; ++y) {
        // Columns 2 to 5 are skipped because they may blend. The tolerance of 16 is above the
        // default 12 to leave room for the MP4 round trip.
        for (int x : {0, 1}) {
            EXPECT_TRUE(test::near_colour(at(x, y), 255, 0, 0, 16))
                << what << " " << x << "," << y << " " << test::describe(at(x, y));
        }
        for (int x : {6, 7}) {
            EXPECT_TRUE(test::near_colour(at(x, y), 0, 255, 0, 16))
                << what << " " << x << "," << y << " " << test::describe(at(x, y));
        }
    }
}

class screen_capture_on_xvfb : public ::testing::Test {
  protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp skips the test body, so the tests below run only with a working X
        // server.
        if (!screen_.available()) {
            GTEST_SKIP() << "no X server for screen capture: " << screen_.why_not();
        }
        screen_.fill_background(0xFF0000);
        screen_.add_window(200, 40, 300, 300, 0x00FF00);
    }
    // No mp4_file is set, so these options ask for no side output.
    screen_capture_options options() const {
        screen_capture_options o;
        o.display = screen_.display();
        o.region = {100, 100, 200, 100};
        o.grid_w = kGridW;
        o.grid_h = kGridH;
        return o;
    }

    // 640x480, so the region at 600,400 in the off-screen test reaches 800,600, past both edges.
    test::x_screen screen_{640, 480};
    picture_log log_;
};

TEST_F(screen_capture_on_xvfb, DeliversGridSizedPicturesOfTheRegion) {
    // Starts as "not called" so that the empty text checked later proves the end callback ran on a
    // normal stop.
    std::string ended = "not called";
    screen_capture c(options(), log_.sink(), [&](const std::string& e) { ended = e; });
    c.start();
    EXPECT_TRUE(c.running());
    ASSERT_TRUE(eventually([&] { return c.pictures() >= 5; })) << c.error();
    c.stop();
    EXPECT_FALSE(c.running());
    EXPECT_EQ(ended, "");
    // After stop, the sink's count equals the capture's own count, so every counted picture
    // reached the sink.
    EXPECT_EQ(log_.count, c.pictures());
    EXPECT_EQ(log_.width, kGridW);
    EXPECT_EQ(log_.height, kGridH);
    expect_red_left_green_right([&](int x, int y) { return log_.at(x, y); }, "picture");
}

TEST_F(screen_capture_on_xvfb, NoPicturesArriveWhilePaused) {
    screen_capture c(options(), log_.sink());
    c.start();
    ASSERT_TRUE(eventually([&] { return c.pictures() >= 2; })) << c.error();
    c.pause();
    const auto held = c.pictures();
    std::this_thread::sleep_for(500ms);  // over seven pictures' time at 15 a second
    EXPECT_EQ(c.pictures(), held);
    EXPECT_TRUE(c.paused());
    // More than held + 2 pictures are needed, so a late picture left over from before the pause
    // cannot pass for a resume.
    c.resume();
    EXPECT_TRUE(eventually([&] { return c.pictures() > held + 2; })) << c.error();
    c.stop();
}

TEST_F(screen_capture_on_xvfb, SavesAPlayableMp4OfEveryDeliveredPicture) {
    // With the padding, the 7x5 recording is stored as 8x6, since 7 + (7 & 1) = 8 and 5 + (5 & 1)
    // = 6.
    for (auto [w, h] : {std::pair{kGridW, kGridH}, {7, 5}}) {  // odd sizes are padded to even
        const auto file = test::media_dir() / ("screen-" + std::to_string(w) + ".mp4");
        screen_capture_options o = options();
        o.grid_w = w;
        o.grid_h = h;
        o.mp4_file = file;
        screen_capture c(o, [](const bitmap_view&) {});
        c.start();
        ASSERT_TRUE(eventually([&] { return c.pictures() >= 8; })) << c.error();
        c.stop();
        ASSERT_TRUE(std::filesystem::exists(file)) << c.error();
        // Neither a leftover ".part" file nor a missing MP4 is allowed after stop.
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));

        // Opened at 8x4 whatever the recorded size, so a 7-wide recording is stretched on decode.
        video_decoder d(file, kGridW, kGridH);
        EXPECT_EQ(d.info().codec_name, "h264");
        EXPECT_EQ(d.info().source_width, w + (w & 1));
        EXPECT_EQ(d.info().source_height, h + (h & 1));
        int decoded = 0;
        while (d.next_picture()) {
            ++decoded;
        }
        // Every picture delivered to the sink must be in the file, no more and no fewer.
        EXPECT_EQ(decoded, c.pictures());
        // Only the 8x4 recording is checked for colours, because stretching the 7-column recording
        // moves its blended middle column.
        if (w == kGridW) {
            expect_red_left_green_right([&](int x, int y) { return d.picture().get(x, y); }, "mp4");
        }
    }
}

TEST_F(screen_capture_on_xvfb, RegionOffTheScreenIsAClearError) {
    screen_capture_options o = options();
    o.region = {600, 400, 200, 200};
    screen_capture c(o, log_.sink());
    EXPECT_TRUE(
        test::throws<video_error>([&] { c.start(); }, ::testing::HasSubstr("200x200 at 600,400")));
    EXPECT_FALSE(c.running());
}

TEST_F(screen_capture_on_xvfb, AnErrorOfTheSinkEndsTheRecordingWithItsText) {
    std::string ended;
    // ended is written before done is set, and the test reads it only after it sees done. The end
    // comes from the failing sink, without stop(), and leaves the capture not running.
    std::atomic<bool> done{false};
    screen_capture c(
        options(), [](const bitmap_view&) { throw std::runtime_error("frame file is full"); },
        [&](const std::string& e) {
            ended = e;
            done = true;
        });
    c.start();
    ASSERT_TRUE(eventually([&] { return done.load(); }));
    EXPECT_EQ(ended, "frame file is full");
    EXPECT_EQ(c.error(), "frame file is full");
    EXPECT_FALSE(c.running());
}

// These need no X server: the errors come before any device opens.
TEST(screen_capture, ImpossibleSettingsAndMissingDisplaysAreClearErrors) {
    const struct {
        const char* display;
        screen_rect region;
        int grid_w;
        const char* message_part;
    } cases[] = {
        {":987", {0, 0, 64, 48}, 8, "':987'"},
        {":0", {0, 0, 0, 48}, 8, "cannot be recorded"},
        {":0", {-3, 0, 64, 48}, 8, "cannot be recorded"},
        {":0", {0, 0, 64, 48}, 0, "not possible"},
    };
    for (const auto& c : cases) {
        screen_capture_options o;
        o.display = c.display;
        o.region = c.region;
        o.grid_w = c.grid_w;
        o.grid_h = 4;
        screen_capture cap(o, [](const bitmap_view&) {});
        EXPECT_TRUE(
            test::throws<video_error>([&] { cap.start(); }, ::testing::HasSubstr(c.message_part)));
        EXPECT_FALSE(cap.running());
    }
}

TEST(screen_capture, FailedStartLeavesNoMp4Behind) {
    // A start that fails must leave neither the MP4 nor its ".part" file.
    const auto file = test::media_dir() / "never.mp4";
    screen_capture_options o;
    o.display = ":987";
    o.region = {0, 0, 64, 48};
    o.grid_w = 8;
    o.grid_h = 4;
    o.mp4_file = file;
    screen_capture cap(o, [](const bitmap_view&) {});
    EXPECT_THROW(cap.start(), video_error);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
}

TEST(screen_capture, CanSaveMp4WithTheH264Encoder) {
    // Debian's FFmpeg links libx264; without it "save video" must be offered off.
    EXPECT_TRUE(screen_capture::can_save_mp4());
}

}  // namespace
}  // namespace pixora
