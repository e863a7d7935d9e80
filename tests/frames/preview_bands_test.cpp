/*
 * Tests how a preview frame's cells are shared out. preview_bands splits the columns into one band
 * per worker, with one worker per started block of 50000 cells. copy_frame_to_grid puts each
 * cell's four frame bytes into that cell's dis_clor and changes nothing else.
 */
#include "frames/preview_bands.h"

#include <gtest/gtest.h>

#include <vector>

#include "frame_fixture.h"
#include "frames/frame_error.h"
#include "preview_test_grid.h"

namespace pixora {
namespace {

struct band_case {
    int rows, cols;
    std::vector<column_band> bands;
};

TEST(PreviewBands, OneWorkerPerStartedBlockOfCellsOverColumnBands) {
    // Worked: 200 × 301 is 60200 cells, so two workers, and the 301 columns split 150 and 151.
    // 50001 × 1 needs two workers but has one column, so the first band is empty. 250 × 1000 is
    // 250000 cells, giving five bands of 200.
    const std::vector<band_case> cases = {
        {0, 10, {}},                         // empty canvas: no worker
        {10, 0, {}},                         //
        {100, 500, {{0, 499}}},              // exactly 50000 cells
        {300, 200, {{0, 99}, {100, 199}}},   // 60000 cells: bands of 100 columns
        {200, 301, {{0, 149}, {150, 300}}},  // last column joins the last band
        {50001, 1, {{0, -1}, {0, 0}}},       // fewer columns than workers
        {250, 1000, {{0, 199}, {200, 399}, {400, 599}, {600, 799}, {800, 999}}},
    };
    for (const band_case& c : cases) {
        EXPECT_EQ(preview_bands(c.rows, c.cols), c.bands) << c.rows << " x " << c.cols;
        EXPECT_EQ(preview_worker_count(c.rows, c.cols), static_cast<int>(c.bands.size()));
    }
    EXPECT_EQ(preview_worker_count(1000, 1000), 20);
    // 16384 squared is 268435456 cells, about 5368.7 blocks of 50000, so 5369 workers.
    EXPECT_EQ(preview_worker_count(16384, 16384), 5369);
}

// 300 x 200 cells: two workers, each over its own band of columns.
TEST(PreviewBands, CopiesEveryCellOfAFrameAndNothingElse) {
    lamp_grid grid;
    test::size_grid(grid, test::preview_canvas(300, 200, 1, {5, 5}, 800, 600));
    // Other fields of one cell are set so the comparison below shows the copy leaves them alone.
    grid.cell(7, 150).has_cir = true;
    grid.cell(7, 150).t_array_num = {1, 0, 3};
    const std::vector<z_back_array_class> before = grid.cells();
    const frame_grid shape(300, 200);
    const std::vector<std::uint8_t> frame = test::frame_of(shape, 4);

    copy_frame_to_grid(grid, frame);

    for (int r = 0; r < 300; ++r) {
        for (int c = 0; c < 200; ++c) {
            const std::size_t i = static_cast<std::size_t>(r) * 200 + c;
            const color_list_class want{frame[i * 4], frame[i * 4 + 1], frame[i * 4 + 2],
                                        frame[i * 4 + 3]};
            auto expected = before[i];
            expected.dis_clor = want;
            ASSERT_EQ(grid.get_arrayback_dot(r, c), expected) << "cell " << r << ", " << c;
        }
    }
}

TEST(PreviewBands, RefusesAFrameOfAnotherShape) {
    lamp_grid grid;
    test::size_grid(grid, test::preview_canvas(2, 3, 1, {5, 5}, 100, 100));
    // One byte short of the 24 that a 2 × 3 frame needs. An empty grid with an empty frame is
    // accepted.
    const std::vector<std::uint8_t> short_frame(2 * 3 * 4 - 1);
    EXPECT_THROW(copy_frame_to_grid(grid, short_frame), frame_error);
    const std::vector<std::uint8_t> none;
    lamp_grid empty;
    EXPECT_NO_THROW(copy_frame_to_grid(empty, none));
}

}  // namespace
}  // namespace pixora
