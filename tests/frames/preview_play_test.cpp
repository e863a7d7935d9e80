/*
 * Tests preview_frame and its helpers. The frame under the slider is read from the project's frame
 * file into each cell's dis_clor, then drawn through the preview canvas, with the outline only
 * when not playing. A missing file, frames outside the file, a short file and a mismatched shape
 * each get a checked outcome. preview_lamps redraws the current colours, preview_cells draws
 * pushed bytes, and next_playback_frame steps the slider.
 */
#include "frames/preview_play.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "frame_fixture.h"
#include "frames/frame_error.h"
#include "frames/preview_draw.h"
#include "preview_test_grid.h"
#include "support/temp_dir.h"

namespace pixora {
namespace {

constexpr int kRows = 3;
constexpr int kCols = 4;
constexpr argb kBlack = make_argb(0, 0, 0);

// A 3 x 4 grid drawn by the design canvas at zoom 2, shown by the preview at
// zoom 1 with left_top (10, 10): the centre of cell (r, c) is at
// (10 + 7c, 10 + 7r).
class PreviewPlay : public ::testing::Test {
  protected:
    test::temp_dir folder;
    const frame_grid shape{kRows, kCols};
    lamp_grid grid;
    TP_data hy;
    owned_bitmap bmp{60, 40, kPreviewClear};
    z_canvas_class design = test::preview_canvas(kRows, kCols, 2, {50, 60}, 400, 300);

    // The grid is sized by the design canvas at zoom 2, while hy holds the preview canvas. The
    // tests check that the design geometry is still in place after each preview.
    PreviewPlay() {
        test::size_grid(grid, design);
        hy.set_canvas(test::preview_canvas(kRows, kCols, 1, {10, 10}, 60, 40));
    }
    preview_context ctx(int layer = 0) { return {grid, hy, kRows, kCols, layer, folder.path()}; }
    void paint_all(color_list_class c) {
        for (int r = 0; r < kRows; ++r) {
            for (int col = 0; col < kCols; ++col) {
                grid.cell(r, col).dis_clor = c;
            }
        }
    }
    // Cell (r, c)'s record is the four bytes from (r × 4 + c) × 4, so cell (2, 3) is bytes 44..47.
    static color_list_class cell_of(const std::vector<std::uint8_t>& f, int r, int c) {
        const std::size_t i = (static_cast<std::size_t>(r) * kCols + c) * 4;
        return {f[i], f[i + 1], f[i + 2], f[i + 3]};
    }
    // Every cell holds `f`'s record and shows its colour at its centre.
    void expect_frame(const std::vector<std::uint8_t>& f) {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                const color_list_class want = cell_of(f, r, c);
                EXPECT_EQ(grid.get_arrayback_dot(r, c).dis_clor, want) << r << "," << c;
                EXPECT_EQ(bmp.get(10 + 7 * c, 10 + 7 * r), make_argb(want.R, want.G, want.B))
                    << "pixel of cell " << r << "," << c;
            }
        }
    }
};

TEST_F(PreviewPlay, ShowsTheFrameUnderTheSliderWithTheOutlineWhenStopped) {
    test::write_frames(folder.path(), shape, 3);
    preview_frame(ctx(), bmp.view(), 1, false);
    expect_frame(test::frame_of(shape, 1));
    // (7, 7) is the outline's top-left corner, which is drawn only when playing is false.
    EXPECT_EQ(bmp.get(7, 7), kPreviewOutline);

    // A fresh bitmap, so an outline from the first draw cannot be mistaken for a new one.
    owned_bitmap playing{60, 40, kPreviewClear};
    preview_frame(ctx(), playing.view(), 2, true);
    EXPECT_EQ(grid.get_arrayback_dot(2, 3).dis_clor, cell_of(test::frame_of(shape, 2), 2, 3));
    EXPECT_EQ(playing.get(7, 7), kPreviewClear) << "no outline while playing";
}

TEST_F(PreviewPlay, LeavesTheDesignGeometryAndLampPositionsAsTheyWere) {
    test::write_frames(folder.path(), shape, 1);
    grid.cell(1, 2).has_cir = true;
    grid.cell(1, 2).t_array_num = {1, 0, 0};
    std::vector<z_back_array_class> before = grid.cells();
    preview_frame(ctx(), bmp.view(), 0, false);
    EXPECT_EQ(grid.get_p_zcanvas(), design);
    const auto frame = test::frame_of(shape, 0);
    for (std::size_t i = 0; i < before.size(); ++i) {
        before[i].dis_clor = {frame[i * 4], frame[i * 4 + 1], frame[i * 4 + 2], frame[i * 4 + 3]};
    }
    EXPECT_EQ(grid.cells(), before) << "only the play colours change";
}

TEST_F(PreviewPlay, WithoutAFrameFileTheLampsKeepTheirColours) {
    // Both a folder holding no frame file and an empty path keep the painted colours, which are
    // still drawn.
    for (const std::filesystem::path& where : {folder.path(), std::filesystem::path()}) {
        paint_all({9, 8, 7, 6});
        bmp.view().fill(kPreviewClear);
        preview_context c = ctx();
        c.project_folder = where;
        preview_frame(c, bmp.view(), 0, false);
        EXPECT_EQ(grid.get_arrayback_dot(2, 3).dis_clor, (color_list_class{9, 8, 7, 6}));
        EXPECT_EQ(bmp.get(31, 24), make_argb(9, 8, 7)) << "folder '" << where << "'";
    }
}

TEST_F(PreviewPlay, AFrameTheFileDoesNotHoldShowsEveryLampBlack) {
    test::write_frames(folder.path(), shape, 3);
    // Frame 3 is one past the three frames written, and -1 and the int64 maximum fall outside too.
    // Each one turns every lamp into an all-zero record, drawn black.
    for (std::int64_t k : {std::int64_t{3}, std::int64_t{1000}, std::int64_t{-1},
                           std::numeric_limits<std::int64_t>::max()}) {
        paint_all({9, 8, 7, 6});
        preview_frame(ctx(), bmp.view(), k, false);
        EXPECT_EQ(grid.get_arrayback_dot(0, 0).dis_clor, color_list_class{}) << "frame " << k;
        EXPECT_EQ(grid.get_arrayback_dot(2, 3).dis_clor, color_list_class{}) << "frame " << k;
        EXPECT_EQ(bmp.get(31, 24), kBlack) << "frame " << k;
    }
}

TEST_F(PreviewPlay, AShortLastFrameShowsBlackWhereTheFileEnds) {
    test::write_frames(folder.path(), shape, 2);
    // The file keeps frame 0 and 20 bytes of frame 1, which is its first five cells. Cell (1, 0)
    // is cell 4 and is read; cell (1, 1) is cell 5 and is zeroed.
    std::filesystem::resize_file(frame_file_path(folder.path()), shape.frame_bytes() + 20);
    preview_frame(ctx(), bmp.view(), 1, false);
    const auto frame = test::frame_of(shape, 1);
    EXPECT_EQ(grid.get_arrayback_dot(1, 0).dis_clor, cell_of(frame, 1, 0)) << "fifth cell read";
    EXPECT_EQ(grid.get_arrayback_dot(1, 1).dis_clor, color_list_class{}) << "sixth cell missing";
}

TEST_F(PreviewPlay, RefusesAGridOfAnotherShapeThanTheFrames) {
    preview_context c = ctx();
    // Five columns do not match the frames' four. After the throw, the grid still holds the design
    // canvas.
    c.cols = kCols + 1;
    EXPECT_THROW(preview_frame(c, bmp.view(), 0, false), frame_error);
    EXPECT_EQ(grid.get_p_zcanvas(), design);
}

TEST_F(PreviewPlay, UpdateRedrawsTheCurrentColoursWithoutReadingTheFile) {
    test::write_frames(folder.path(), shape, 1);
    paint_all({1, 2, 3, 4});
    // The frame file exists, yet the painted colours stay, so nothing is read. Playing false still
    // adds the outline.
    preview_lamps(ctx(), bmp.view(), false);
    EXPECT_EQ(grid.get_arrayback_dot(0, 0).dis_clor, (color_list_class{1, 2, 3, 4}));
    EXPECT_EQ(bmp.get(10, 10), make_argb(1, 2, 3));
    EXPECT_EQ(bmp.get(7, 7), kPreviewOutline);
}

TEST_F(PreviewPlay, PushedCellsBecomeTheLampColoursWithoutOutline) {
    const auto cells = test::frame_of(shape, 7);
    // Layer 1 draws the pushed W byte as grey. Cell (2, 1) is centred at (17, 24).
    preview_cells(ctx(1), bmp.view(), cells);
    EXPECT_EQ(grid.get_arrayback_dot(2, 1).dis_clor, cell_of(cells, 2, 1));
    const std::uint8_t w = cell_of(cells, 2, 1).W;
    EXPECT_EQ(bmp.get(17, 24), make_argb(w, w, w)) << "layer W shows grey";
    EXPECT_EQ(bmp.get(7, 7), kPreviewClear);
    // Eight bytes are far short of the 48 that a 3 × 4 frame needs.
    EXPECT_THROW(preview_cells(ctx(), bmp.view(), std::span(cells).first(8)), frame_error);
}

TEST(PreviewPlayback, TickWrapsFromTheLastFrameToTheFirst) {
    struct step {
        std::int64_t slider, total, next;
    };
    // The next frame is slider + 1, or 0 once that reaches total. A total of 0, a slider past the
    // end and a negative slider all give 0.
    for (const step& s : {step{0, 10, 1}, step{8, 10, 9}, step{9, 10, 0}, step{12, 10, 0},
                          step{0, 1, 0}, step{0, 0, 0}, step{-1, 5, 0}}) {
        EXPECT_EQ(next_playback_frame(s.slider, s.total), s.next)
            << "slider " << s.slider << " of " << s.total;
    }
}

}  // namespace
}  // namespace pixora
