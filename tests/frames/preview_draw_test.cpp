/*
 * Tests the preview's drawing onto a bitmap. hy_play paints each lamp as a square whose size
 * follows the zoom, in the cell's RGB on layer 0 and as grey of its W byte on other layers. It
 * skips a lamp whose centre lies off the surface and clips at w_width. hy_dis_lines then draws the
 * outline above and left of the cells. Each test first calls at_zoom, which rebuilds the canvas
 * and grid and recolours the cells, then draws and probes single pixels.
 */
#include "frames/preview_draw.h"

#include <gtest/gtest.h>

#include <string>

#include "preview_test_grid.h"

namespace pixora {
namespace {

// kRed and kGrey50 are cell (0, 0)'s RGB and its W byte of 50 shown as grey.
constexpr argb kRed = make_argb(200, 10, 10);
constexpr argb kGrey50 = make_argb(50, 50, 50);
constexpr argb kBlue = make_argb(0, 0, 255);

struct pixel {
    int x, y;
    argb want;
    const char* what;
};

// Two rows of three cells at left_top (10, 10) on a 40 x 30 surface; cell
// (0, 0) holds (200, 10, 10, 50), every other cell blue.
class PreviewDraw : public ::testing::Test {
  protected:
    owned_bitmap bmp{40, 30, kPreviewClear};
    lamp_grid grid;
    z_canvas_class vp;

    void at_zoom(double zoom, point_f left_top = {10, 10}, float width = 40) {
        vp = test::preview_canvas(2, 3, zoom, left_top, width, 30);
        test::size_grid(grid, vp);
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 3; ++c) {
                grid.cell(r, c).dis_clor = {0, 0, 255, 0};
            }
        }
        grid.cell(0, 0).dis_clor = {200, 10, 10, 50};
    }
    void expect(std::initializer_list<pixel> pixels) {
        for (const pixel& p : pixels) {
            EXPECT_EQ(bmp.get(p.x, p.y), p.want) << p.what << " at " << p.x << "," << p.y;
        }
    }
};

TEST_F(PreviewDraw, LampIsASquareOfZoomTimesPitchWithTopRowAndLeftColumnFree) {
    at_zoom(1);  // E = 1, half size 3, six lines: x 8..13, y 8..13
    // The pitch is 7. Lamp (0, 0) spans x 8..13 around centre 10, and lamp (0, 1) spans 15..20
    // around 17, which leaves x 14 as the gap. Lamp (1, 2), centred at (24, 17), ends at (27, 20).
    hy_play(grid, bmp.view(), vp, 0);
    expect({{8, 8, kRed, "top left of lamp (0,0)"},
            {13, 13, kRed, "bottom right of lamp (0,0)"},
            {7, 10, kPreviewClear, "left column free"},
            {10, 7, kPreviewClear, "top row free"},
            {14, 10, kPreviewClear, "gap column before lamp (0,1)"},
            {15, 8, kBlue, "lamp (0,1) starts one pitch on"},
            {27, 20, kBlue, "lamp (1,2) bottom right"},
            {28, 20, kPreviewClear, "right of the last lamp"}});
}

TEST_F(PreviewDraw, ZoomTwoDoublesTheSquare) {
    at_zoom(2, {12, 12});  // E = 3, half size 7, 13 lines: x 6..19, y 6..18
    hy_play(grid, bmp.view(), vp, 0);
    expect({{6, 6, kRed, "top left"},
            {19, 18, kRed, "bottom right"},
            {19, 19, kPreviewClear, "row below the 13 lines"},
            {5, 10, kPreviewClear, "left column free"},
            {20, 6, kBlue, "next lamp, 14 pixels on"}});
}

TEST_F(PreviewDraw, ZoomZeroIsOnePixelPerCellAtItsRowAndColumn) {
    // At zoom 0, cell (r, c) is the single pixel (10 + c, 10 + r).
    at_zoom(0);
    hy_play(grid, bmp.view(), vp, 0);
    expect({{10, 10, kRed, "cell (0,0)"},
            {12, 10, kBlue, "cell (0,2)"},
            {11, 11, kBlue, "cell (1,1)"},
            {13, 10, kPreviewClear, "past the last column"},
            {10, 12, kPreviewClear, "past the last row"},
            {9, 9, kPreviewClear, "before the first cell"}});
}

TEST_F(PreviewDraw, OtherLayersShowTheWhiteLevelAsGrey) {
    at_zoom(1);
    for (int layer : {1, 2}) {
        // Layers 1 and 2 both draw (W, W, W), which is 50 for cell (0, 0).
        hy_play(grid, bmp.view(), vp, layer);
        EXPECT_EQ(bmp.get(10, 10), kGrey50) << "layer " << layer;
        EXPECT_EQ(bmp.get(17, 10), make_argb(0, 0, 0)) << "blue lamp with W 0 is black";
    }
}

TEST_F(PreviewDraw, LampWhoseCentreIsOffTheSurfaceIsSkippedWhole) {
    // Lamp (0, 0) would cover x -3..2, but its centre is off the surface, so none of it is drawn.
    // Lamp (0, 1) is centred 7 further on at x 6 and covers 4..9.
    at_zoom(1, {-1, 10});  // lamp (0,0) centred at x = -1 would reach x 2
    hy_play(grid, bmp.view(), vp, 0);
    expect({{0, 10, kPreviewClear, "skipped lamp"},
            {1, 10, kPreviewClear, "skipped lamp"},
            {4, 10, kBlue, "lamp (0,1) centred at x = 6"}});
    at_zoom(1, {10, 10}, 24);  // lamp (0,2) centred at x = 24 is still drawn
    // Cleared so that pixels from the first draw cannot pass for the second.
    bmp.view().fill(kPreviewClear);
    hy_play(grid, bmp.view(), vp, 0);
    expect(
        {{24, 10, kBlue, "up to the surface edge"}, {25, 10, kPreviewClear, "clipped at w_width"}});
}

TEST_F(PreviewDraw, OutlineRunsAboveEveryRowAndLeftOfEveryColumn) {
    at_zoom(1);  // S = 3: rows at y 7, 14 and 20; columns at x 7, 14, 21 and 27
    hy_play(grid, bmp.view(), vp, 0);
    // Drawn after hy_play, the outline covers the lamps' edge pixels but not their insides.
    hy_dis_lines(grid, bmp.view(), kPreviewOutline, vp);
    expect({{7, 7, kPreviewOutline, "top left corner"},
            {27, 7, kPreviewOutline, "top right corner"},
            {20, 14, kPreviewOutline, "line between the rows"},
            {14, 12, kPreviewOutline, "line between columns 0 and 1"},
            {7, 20, kPreviewOutline, "bottom left corner"},
            {27, 20, kPreviewOutline, "bottom right corner"},
            {10, 10, kRed, "lamp inside is kept"},
            {28, 10, kPreviewClear, "right of the outline"},
            {10, 21, kPreviewClear, "below the outline"}});
}

TEST_F(PreviewDraw, OutlineIsClippedToTheVisibleWidth) {
    at_zoom(1, {10, 10}, 20);
    // No hy_play here, so only outline pixels can differ from the clear colour.
    hy_dis_lines(grid, bmp.view(), kPreviewOutline, vp);
    expect({{20, 7, kPreviewOutline, "at w_width"}, {21, 7, kPreviewClear, "beyond w_width"}});
}

TEST_F(PreviewDraw, OutlineAtZoomZeroFramesTheGridWithoutCoveringIt) {
    // At zoom 0 the cells fill x 10..12 and y 10..11, so the outline runs one pixel outside them:
    // at x 9 and 13, and at y 9 and 12.
    at_zoom(0);
    hy_play(grid, bmp.view(), vp, 0);
    hy_dis_lines(grid, bmp.view(), kPreviewOutline, vp);
    expect({{10, 10, kRed, "cell (0,0)"},
            {12, 11, kBlue, "cell (1,2)"},
            {9, 9, kPreviewOutline, "frame top left"},
            {13, 12, kPreviewOutline, "frame bottom right"},
            {11, 9, kPreviewOutline, "frame top"},
            {9, 11, kPreviewOutline, "frame left"}});
}

}  // namespace
}  // namespace pixora
