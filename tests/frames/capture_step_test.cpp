/*
 * Checks capture_step, which takes a picture in BGR or BGRA layout and writes one layer of a
 * 24-byte frame into the frame file, at the position the counters hold for the channel mode, then
 * advances that position. The fixture builds a new padded picture for each call, opens the frame
 * file for writing and passes a buffer that lives across calls; frame() reads a stored frame back.
 * A frame holds 4 bytes per cell, R, G, B then W, row by row. Mode 0 writes the RGB bytes, mode 1
 * the W byte, and mode 2 changes nothing in an existing frame.
 */
#include "frames/capture_step.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "frame_fixture.h"
#include "frames/frame_error.h"
#include "frames/frame_io.h"
#include "frames/frame_paths.h"
#include "support/temp_dir.h"

namespace pixora {
namespace {

using rgb = std::array<std::uint8_t, 3>;
using colour_at = std::function<rgb(int x, int y)>;

// A BGR(A) picture with padded rows, as the sources hand them over.
struct test_picture {
    // Owns the pixels that view points into, so the view is usable only while this object lives.
    std::vector<std::uint8_t> bytes;
    picture_view view;
};

test_picture make_picture(int w, int h, int bpp, const colour_at& colour) {
    test_picture p;
    // Each row carries 3 bytes of padding past its pixels, so a reader that assumed a stride of
    // w*bpp would pick the wrong pixels; for w = 3 and bpp = 4 the stride is 15, and 2 rows take
    // 30 bytes.
    const std::ptrdiff_t stride = std::ptrdiff_t(w) * bpp + 3;
    p.bytes.assign(std::size_t(stride) * h, 0x77);  // padding and 4th bytes are noise
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const rgb c = colour(x, y);
            std::uint8_t* px = p.bytes.data() + y * stride + x * bpp;
            // The colour is stored reversed: px[0] takes blue and px[2] takes red, while with bpp
            // 4 the fourth byte keeps the 0x77 fill.
            px[0] = c[2];
            px[1] = c[1];
            px[2] = c[0];
        }
    }
    p.view = {p.bytes.data(), w, h, bpp, stride};
    return p;
}

// Gives every cell of the 2 by 3 grid its own red, green and blue, so a misplaced or swapped byte
// shows; for x = 1, y = 1 the colour is {11, 101, 201}.
rgb distinct(int x, int y) {
    return {std::uint8_t(10 * y + x), std::uint8_t(100 + x), std::uint8_t(200 + y)};
}

class CaptureStep : public ::testing::Test {
  protected:
    const frame_grid grid{2, 3};

    bool capture(frame_counters& c, int mode, const colour_at& colour = distinct, int bpp = 4) {
        const test_picture p = make_picture(grid.w(), grid.h(), bpp, colour);
        const file_handle f = open_frame_file_for_writing(dir.path());
        return capture_step(f, grid, c, mode, p.view, buffer);
    }
    std::vector<std::uint8_t> frame(std::int64_t k) {
        const file_handle f(frame_file_path(dir.path()), file_handle::mode::read);
        std::vector<std::uint8_t> out(grid.frame_bytes());
        read_frame(f, grid, k, out);
        return out;
    }
    std::uint64_t file_size() { return std::filesystem::file_size(frame_file_path(dir.path())); }
    std::uint8_t stored(std::int64_t k, std::uint64_t i) { return test::frame_byte(k, i); }

    test::temp_dir dir;
    // Kept across captures, as a caller would keep it, so that stale content left in it could leak
    // into a merged frame.
    std::vector<std::uint8_t> buffer;
};

TEST_F(CaptureStep, EmptyProjectAppendsFrameZeroFromThreeOrFourBytePixels) {
    for (int bpp : {3, 4}) {
        // Removes the frame folder so that both pixel sizes start from an empty project.
        std::filesystem::remove_all(frame_dir(dir.path()));
        frame_counters c;
        ASSERT_TRUE(capture(c, 0, distinct, bpp));
        // The counters are ordered RGB position, W position, Y position, total, so only the RGB
        // position and the total move from 0 to 1.
        EXPECT_EQ(c, (frame_counters{1, 0, 0, 1})) << bpp;
        ASSERT_EQ(file_size(), 24u);
        const std::vector<std::uint8_t> f = frame(0);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                const std::size_t cell = std::size_t(y * 3 + x) * 4;  // row y, column x
                const rgb want = distinct(x, y);
                EXPECT_EQ(f[cell + 0], want[0]) << bpp << " " << x << "," << y;
                EXPECT_EQ(f[cell + 1], want[1]);
                EXPECT_EQ(f[cell + 2], want[2]);
                // The W byte of a new frame is 0, even though a 4-byte source pixel carries 0x77
                // in its fourth byte.
                EXPECT_EQ(f[cell + 3], 0);
            }
        }
    }
}

TEST_F(CaptureStep, ColourCapturesFillStoredFramesFirstKeepingTheirWhiteBytes) {
    test::write_frames(dir.path(), grid, 3);
    // The RGB position is 0 with 3 frames stored, so the first three captures overwrite frames 0,
    // 1 and 2 instead of appending.
    frame_counters c{0, 3, 0, 3};
    for (std::int64_t k = 0; k < 3; ++k) {
        ASSERT_TRUE(capture(c, 0));
        EXPECT_EQ(c, (frame_counters{k + 1, 3, 0, 3}));
        const std::vector<std::uint8_t> f = frame(k);
        for (std::uint64_t cell = 0; cell < 6; ++cell) {
            EXPECT_EQ(f[cell * 4 + 3], stored(k, cell * 4 + 3)) << "frame " << k;
        }
        EXPECT_EQ(f[0], distinct(0, 0)[0]);
    }
    // Once the position reaches the total, the capture appends frame 3, the file grows to 96 bytes
    // and the new W bytes are 0; byte 23 is the W of its last cell.
    ASSERT_TRUE(capture(c, 0));
    EXPECT_EQ(c, (frame_counters{4, 3, 0, 4}));
    EXPECT_EQ(file_size(), 4 * 24u);
    EXPECT_EQ(frame(3)[23], 0);
}

TEST_F(CaptureStep, WhiteLayerTakesTheGreyLevelOfGreyPixelsOnly) {
    struct Case {
        rgb pixel;
        std::uint8_t w;
    };
    // Only a pixel with R = G = B gives its level as W; {200, 200, 199} differs by one and gives
    // 0.
    const Case cases[] = {
        {{255, 255, 255}, 255}, {{200, 200, 199}, 0}, {{17, 17, 17}, 17},
        {{0, 0, 0}, 0},         {{9, 200, 9}, 0},
    };
    test::write_frames(dir.path(), grid, 1);
    for (const Case& t : cases) {
        frame_counters c{1, 0, 0, 1};
        ASSERT_TRUE(capture(
            c, 1, [&](int, int) { return t.pixel; }, 3));
        const std::vector<std::uint8_t> f = frame(0);
        // Byte 7 is the W byte of cell 1 and byte 4 is its red byte.
        EXPECT_EQ(f[7], t.w) << int(t.pixel[0]) << "," << int(t.pixel[1]) << "," << int(t.pixel[2]);
        EXPECT_EQ(f[4], stored(0, 4));  // the colour bytes are kept
    }
}

TEST_F(CaptureStep, WhiteLayerWorkedExample) {
    test::write_frames(dir.path(), grid, 5);
    frame_counters c{5, 2, 0, 5};
    const colour_at coloured = [](int, int) { return rgb{9, 200, 9}; };
    ASSERT_TRUE(capture(c, 1, [](int, int) { return rgb{80, 80, 80}; }));
    EXPECT_EQ(c, (frame_counters{5, 3, 0, 5}));
    EXPECT_EQ(frame(2)[3], 80);
    EXPECT_EQ(frame(2)[0], stored(2, 0));
    for (int i = 0; i < 3; ++i) {
        // Three non-grey captures follow: frames 3 and 4 get W 0 and keep their colour, then the
        // position reaches the total of 5, so frame 5 is appended and the total becomes 6.
        ASSERT_TRUE(capture(c, 1, coloured));
    }
    EXPECT_EQ(c, (frame_counters{5, 6, 0, 6}));
    EXPECT_EQ(frame(5), std::vector<std::uint8_t>(24, 0));  // appended: R = G = B = W = 0
    EXPECT_EQ(frame(4)[0], stored(4, 0));
    EXPECT_EQ(frame(4)[3], 0);
}

TEST_F(CaptureStep, YLayerMergeTouchesNoByteAndAppendAddsABlackFrame) {
    test::write_frames(dir.path(), grid, 4);
    const std::vector<std::uint8_t> before = test::file_bytes(frame_file_path(dir.path()));
    frame_counters c{4, 4, 1, 4};
    // A mode 2 capture into a stored frame only moves the Y position from 1 to 2; the file bytes
    // stay identical.
    ASSERT_TRUE(capture(c, 2));
    EXPECT_EQ(c, (frame_counters{4, 4, 2, 4}));
    EXPECT_EQ(test::file_bytes(frame_file_path(dir.path())), before);

    c = {4, 4, 4, 4};
    // With the Y position equal to the total of 4, the capture appends an all-zero frame 4 and the
    // total becomes 5.
    ASSERT_TRUE(capture(c, 2));
    EXPECT_EQ(c, (frame_counters{4, 4, 5, 5}));
    EXPECT_EQ(frame(4), std::vector<std::uint8_t>(24, 0));
}

// A capture after a strip click merges into the frames there and never
// shrinks the show: the frames after it stay counted and untouched.
TEST_F(CaptureStep, CaptureAfterTheTimelineSetPositionsBackKeepsTheLaterFrames) {
    test::write_frames(dir.path(), grid, 25);
    frame_counters c{5, 5, 0, 25};
    // The RGB position 5 is below the total 25, so frame 5 takes the new colour and keeps its W,
    // while the total and the file size stay at 25 frames.
    ASSERT_TRUE(capture(c, 0));
    EXPECT_EQ(c, (frame_counters{6, 5, 0, 25}));
    EXPECT_EQ(frame(5)[0], distinct(0, 0)[0]);
    EXPECT_EQ(frame(5)[3], stored(5, 3));
    EXPECT_EQ(file_size(), 25 * 24u);
    EXPECT_EQ(frame(6)[0], stored(6, 0));
}

TEST_F(CaptureStep, UnknownChannelModeWritesNothing) {
    frame_counters c{2, 1, 0, 2};
    EXPECT_FALSE(capture(c, 3));
    EXPECT_EQ(c, (frame_counters{2, 1, 0, 2}));
    EXPECT_EQ(file_size(), 0u);
}

TEST_F(CaptureStep, UnusablePicturesAreRefusedBeforeAnythingIsWritten) {
    const test_picture good = make_picture(3, 2, 4, distinct);
    struct Case {
        const char* what;
        picture_view view;
    };
    // Each copy breaks one rule against the 3 by 2 grid: width below 3, height below 2, fewer than
    // 3 bytes per pixel, a stride of 11 below the 12 bytes of a row, or no pixels.
    picture_view narrow = good.view, short_pic = good.view, two_bytes = good.view,
                 tight = good.view, null_pixels = good.view;
    narrow.width = 2;
    short_pic.height = 1;
    two_bytes.bytes_per_pixel = 2;
    tight.stride = 11;
    null_pixels.pixels = nullptr;
    const Case cases[] = {{"narrow", narrow},
                          {"short", short_pic},
                          {"2 bytes per pixel", two_bytes},
                          {"stride below a row", tight},
                          {"no pixels", null_pixels}};
    const file_handle f = open_frame_file_for_writing(dir.path());
    for (const Case& t : cases) {
        frame_counters c;
        EXPECT_THROW(capture_step(f, grid, c, 0, t.view, buffer), frame_error) << t.what;
        EXPECT_EQ(c, frame_counters{}) << t.what;
        EXPECT_EQ(f.size(), 0u) << t.what;
    }
    const test_picture big = make_picture(5, 4, 3, distinct);  // larger pictures are fine
    frame_counters c;
    EXPECT_TRUE(capture_step(f, grid, c, 0, big.view, buffer));
}

TEST_F(CaptureStep, MergingPastTheEndOfAShortFileReadsZerosNotTheOldBuffer) {
    test::write_frames(dir.path(), grid, 1);
    buffer.assign(grid.frame_bytes(), 0xEE);
    // The counters claim 3 frames but the file holds only 1, so the W capture at position 2 reads
    // past the end of the file.
    frame_counters c{3, 2, 0, 3};  // the counters claim more than the file holds
    ASSERT_TRUE(capture(c, 1, [](int, int) { return rgb{5, 5, 5}; }));
    const std::vector<std::uint8_t> f = frame(2);
    // The bytes read past the end come out as 0, not the 0xEE left in the buffer, and the file
    // grows to 3 frames.
    EXPECT_EQ(f[0], 0);
    EXPECT_EQ(f[3], 5);
    EXPECT_EQ(file_size(), 3 * 24u);
}

TEST_F(CaptureStep, FramesFarPastFourGiBLandAtTheirOffset) {
    // Frame k starts at byte k*24 = 7.2e9, which is above 4 GiB (about 4.29e9).
    const std::int64_t k = 300'000'000;  // byte 7.2e9; the file stays sparse
    frame_counters c{k, 0, 0, k};
    ASSERT_TRUE(capture(c, 0));
    EXPECT_EQ(c.z_TotalFrames, k + 1);
    EXPECT_EQ(file_size(), std::uint64_t(k + 1) * 24);
    // Byte 16 belongs to cell 4 (row 1, column 1), whose red value from distinct is 11.
    EXPECT_EQ(frame(k)[4 * 4], distinct(1, 1)[0]);

    // Frame k - 1 was never written, so the merge reads zeros from the sparse gap: red stays 0 and
    // W takes 3.
    c = {k, k - 1, 0, k + 1};  // merge the W layer of the frame before it
    ASSERT_TRUE(capture(c, 1, [](int, int) { return rgb{3, 3, 3}; }));
    EXPECT_EQ(frame(k - 1)[3], 3);
    EXPECT_EQ(frame(k - 1)[0], 0);
}

TEST_F(CaptureStep, FailedWriteCountsNothing) {
    open_frame_file_for_writing(dir.path()).close();
    const file_handle read_only(frame_file_path(dir.path()), file_handle::mode::read);
    const test_picture p = make_picture(3, 2, 4, distinct);
    frame_counters c{0, 0, 0, 0};
    EXPECT_THROW(capture_step(read_only, grid, c, 0, p.view, buffer), frame_error);
    // The failed write leaves the counters at zero.
    EXPECT_EQ(c, frame_counters{});
}

}  // namespace
}  // namespace pixora
