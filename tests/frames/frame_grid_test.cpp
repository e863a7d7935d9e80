/*
 * Checks frame_grid's byte layout and its limits: frame k of an h × w grid starts k × h × w × 4
 * bytes in, and cell (r, c) adds (r × w + c) × 4. Shapes, frames or cells that no file can address
 * throw frame_error.
 */
#include "frames/frame_grid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "frames/frame_error.h"

namespace pixora {
namespace {

TEST(FrameGrid, OffsetsAreRowMajorWithFourBytesPerCell) {
    struct Case {
        int h, w;
        std::int64_t k;
        int r, c;
        std::uint64_t want;
    };
    // First case: a 2 × 3 frame is 24 bytes, so frame 4 starts at 96. Cell (1, 2) is cell 5, which
    // adds 20, for 116. The last case lies near 1.2e13 bytes and needs 64-bit sums.
    const Case cases[] = {
        {2, 3, 4, 1, 2, 4 * 24 + 5 * 4},  // its W byte is byte 119
        {2, 3, 0, 0, 1, 4},               // the next column, not the next row
        {2, 3, 0, 1, 0, 12},
        // Far past 4 GiB: 3 000 000 frames of a 1000 x 1000 grid.
        {1000, 1000, 3'000'000, 999, 999, 3'000'000ull * 4'000'000 + 999'999ull * 4},
    };
    for (const Case& t : cases) {
        const frame_grid g(t.h, t.w);
        EXPECT_EQ(g.cell_offset(t.k, t.r, t.c), t.want) << t.h << "x" << t.w << " k=" << t.k;
    }
    EXPECT_EQ(frame_grid(2, 3).cell_offset(4, 1, 2) + 3, 119u);
}

TEST(FrameGrid, RejectsWhatNoFileCanHold) {
    EXPECT_THROW(frame_grid(-1, 3), frame_error);
    EXPECT_THROW(frame_grid(3, -1), frame_error);
    EXPECT_THROW(frame_grid(20'000, 20'000), frame_error);
    EXPECT_NO_THROW(frame_grid(0, 5));

    const frame_grid g(1000, 1000);
    EXPECT_THROW(g.frame_offset(-1), frame_error);
    // At 4 000 000 bytes per frame, this index times the frame size is past the int64 range.
    EXPECT_THROW(g.frame_offset(std::numeric_limits<std::int64_t>::max() / 1000), frame_error);
    EXPECT_THROW(g.cell_offset(0, 1000, 0), frame_error);
    EXPECT_THROW(g.cell_offset(0, 0, -1), frame_error);
}

}  // namespace
}  // namespace pixora
