/*
 * Tests render_preview_snapshot, which draws one frame into a new bitmap of the requested size,
 * zoom and play state while keeping the workspace's preview canvas as it was. Requests with a zoom
 * outside 0..11, a side of zero or above kMaxSnapshotSide, or layer 3 are refused with
 * preview_error.
 */
#include "editing/animation_snapshot.h"

#include <gtest/gtest.h>

#include "animation_fixture_test.h"
#include "frames/preview_draw.h"

namespace pixora {
namespace {

using AnimationSnapshot = test::animation_fixture;

// 200 x 100 at zoom 2: the 112 x 84 grid centred, left_top (44, 8), a cell
// every 14 pixels, the outline 7 pixels up and left of a centre.
TEST_F(AnimationSnapshot, DrawsTheFrameCentredAtTheZoom) {
    with_frames(3);
    const auto geometry = ws->preview_surface().get_canvas();
    const owned_bitmap shot = render_preview_snapshot(
        *ws, {.frame = 2, .zoom = 2, .width = 200, .height = 100, .playing = false});
    EXPECT_EQ(shot.get(44, 8), rgb(frame_cell(2, 0, 0)));
    // Cell (5, 7) is 7 steps right and 5 steps down of cell (0, 0): (44 + 98, 8 + 70).
    EXPECT_EQ(shot.get(44 + 14 * 7, 8 + 14 * 5), rgb(frame_cell(2, 5, 7)));
    EXPECT_EQ(shot.get(37, 1), kPreviewOutline);
    EXPECT_EQ(shot.get(0, 0), kPreviewClear);
    EXPECT_EQ(ws->preview_surface().get_canvas(), geometry) << "the preview's own view is kept";

    // The playing flag only drops the outline: (37, 1) turns clear and the lamps still show.
    const owned_bitmap playing = render_preview_snapshot(
        *ws, {.frame = 2, .zoom = 2, .width = 200, .height = 100, .playing = true});
    EXPECT_EQ(playing.get(37, 1), kPreviewClear);
    EXPECT_EQ(playing.get(44, 8), rgb(frame_cell(2, 0, 0)));
}

TEST_F(AnimationSnapshot, AFramePastTheEndShowsBlackLamps) {
    with_frames(3);
    const owned_bitmap shot =
        render_preview_snapshot(*ws, {.frame = 7, .width = 120, .height = 80});
    // (32, 19) is where the fixture's zoom-1 layout puts cell (0, 0) on a 120 x 80 surface. Frame
    // 7 is past the 3 stored frames.
    EXPECT_EQ(shot.get(32, 19), make_argb(0, 0, 0));
}

TEST_F(AnimationSnapshot, RefusesZoomAndSizeOutOfRange) {
    for (const preview_snapshot_request& r :
         {preview_snapshot_request{.zoom = 12, .width = 100, .height = 100},
          {.zoom = -1, .width = 100, .height = 100},
          {.zoom = 1, .width = 0, .height = 100},
          {.zoom = 1, .width = 100, .height = kMaxSnapshotSide + 1},
          {.zoom = 1, .width = 100, .height = 100, .layer = 3}}) {
        EXPECT_THROW(render_preview_snapshot(*ws, r), preview_error)
            << r.zoom << " " << r.width << "x" << r.height;
    }
}

}  // namespace
}  // namespace pixora
