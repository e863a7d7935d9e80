/*
 * Tests preview_geometry_scope. While the scope lives, the grid and hy share one canvas rebuilt
 * for the grid's 3 × 4 shape in place of hy's stale one. When it ends, the grid has its design
 * canvas and cell records back.
 */
#include "frames/preview_geometry.h"

#include <gtest/gtest.h>

#include "layout/geometry.h"
#include "preview_test_grid.h"

namespace pixora {
namespace {

TEST(PreviewGeometry, ScopeLendsTheGridThePreviewGeometryAndGivesTheDesignOneBack) {
    const z_canvas_class design = test::preview_canvas(3, 4, 2, {50, 60}, 400, 300);
    lamp_grid grid;
    test::size_grid(grid, design);
    const auto before = grid.cells();
    TP_data hy;
    hy.set_canvas(test::preview_canvas(9, 9, 1, {10, 10}, 60, 40));  // stale rows and columns
    {
        preview_geometry_scope scope(grid, hy);
        EXPECT_EQ(scope.canvas().h, 3);
        EXPECT_EQ(scope.canvas().w, 4);
        // Four columns at a pitch of 7 give 28. Cell (2, 3)'s dot is 7 × (3, 2), and that dot plus
        // left_top (10, 10) hit-tests back to the same cell.
        EXPECT_EQ(scope.canvas().can_w, 28) << "drawn size follows the grid's shape";
        EXPECT_EQ(hy.get_canvas(), scope.canvas());
        EXPECT_EQ(grid.get_p_zcanvas(), scope.canvas());
        EXPECT_EQ(grid.get_arrayback_dot(2, 3).dot, (point_f{21, 14}));
        EXPECT_EQ(grid.get_mouse_info({31, 24}), (mouse_infoClass{2, 3}));
    }
    EXPECT_EQ(grid.get_p_zcanvas(), design);
    EXPECT_EQ(grid.cells(), before);
}

}  // namespace
}  // namespace pixora
