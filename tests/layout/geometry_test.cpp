#include "layout/geometry.h"

#include <gtest/gtest.h>

#include "layout/tp_data.h"

namespace pixora {
namespace {

z_canvas_class canvas(int cols, int rows, double zoom) {
    z_canvas_class c;
    c.w = cols;
    c.h = rows;
    c.suofang = zoom;
    c.cir_size = 2;
    c.jiange = 3;
    return c;
}

struct size_case {
    int cols, rows;
    double zoom;
    int can_w, can_h;
};

TEST(DrawnGridSize, FollowsTheZoomMode) {
    const size_case cases[] = {
        {1000, 250, -1, 500, 125},  // fit mode squeezes the long side to 500
        {400, 300, -1, 400, 300},   // small grids are drawn one pixel a cell
        {400, 300, 0, 400, 300},    // unit mode
        {16, 16, 2, 224, 224},      // pitch 7 at zoom 2
        {501, 3, -1, 500, 2},       // truncation, not rounding
        {10, 5, 1, 70, 35},
    };
    for (const auto& t : cases) {
        TP_data holder;
        holder.set_canvas(canvas(t.cols, t.rows, t.zoom));
        const auto c = holder.get_canvas();
        EXPECT_EQ(c.can_w, t.can_w) << t.cols << "x" << t.rows << " zoom " << t.zoom;
        EXPECT_EQ(c.can_h, t.can_h) << t.cols << "x" << t.rows << " zoom " << t.zoom;
    }
}

TEST(CellPosition, DependsOnZoomModeButNormalFormulaIgnoresIt) {
    EXPECT_EQ(cell_position(canvas(16, 16, 2), 1, 2), (point_f{28, 14}));
    EXPECT_EQ(cell_position(canvas(16, 16, 0), 1, 2), (point_f{2, 1}));
    EXPECT_EQ(cell_position(canvas(16, 16, -1), 1, 2), (point_f{2, 1}));
    // 1000 columns in fit mode: every index is divided by 2.
    EXPECT_EQ(cell_position(canvas(1000, 10, -1), 3, 7), (point_f{3.5f, 1.5f}));
    // The full rebuild's formula uses pitch * zoom even in fit mode.
    EXPECT_EQ(cell_position_normal(canvas(16, 16, -1), 1, 2), (point_f{-14, -7}));
}

TEST(Centring, PlacesTheGridMiddleOnTheSurfaceCentre) {
    TP_data holder;
    auto c = canvas(16, 16, 2);
    c.w_width = 801.9f;
    c.w_height = 600;
    holder.set_canvas(c);
    c = holder.get_canvas();
    const point_i centre = surface_centre(c);
    EXPECT_EQ(centre, (point_i{400, 300}));
    EXPECT_EQ(centred_left_top(c, centre), (point_f{400 - 112, 300 - 112}));
    holder.set_left_top({-5, 7});
    EXPECT_EQ(holder.get_canvas().left_top, (point_f{-5, 7}));
}

struct fit_case {
    int cols, rows;
    float width, height;
    double zoom;
};

TEST(Fitting, TakesTheLargestZoomWhoseGridAndFrameFitTheSurface) {
    const fit_case cases[] = {
        {4, 4, 400, 300, 8},       // 4 x 4 x 7 = 28 a step; 224 + 2 x 35 = 294 <= 300
        {16, 12, 400, 300, 3},     // 336 + 2 x 15 = 366 <= 400; 252 + 30 <= 300
        {300, 200, 1024, 768, 0},  // 2100 px at zoom 1: one pixel a lamp
        {300, 200, 200, 150, -1},  // not even one pixel a lamp fits: fit mode
        {1, 1, 0, 0, -1},          // no surface yet
    };
    for (const auto& t : cases) {
        auto c = canvas(t.cols, t.rows, 1);
        c.w_width = t.width;
        c.w_height = t.height;
        EXPECT_EQ(fitting_zoom(c), t.zoom) << t.cols << "x" << t.rows << " on " << t.width;
        const auto fitted = fitted_to_surface(c);
        EXPECT_EQ(fitted.suofang, t.zoom);
        // Centred: the grid's middle on the surface's middle.
        EXPECT_EQ(static_cast<int>(fitted.left_top.x) + fitted.can_w / 2,
                  static_cast<int>(t.width) / 2);
        EXPECT_EQ(static_cast<int>(fitted.left_top.y) + fitted.can_h / 2,
                  static_cast<int>(t.height) / 2);
    }
}

TEST(Centring, ANewSurfaceSizeKeepsTheZoomAndCentresAgain) {
    auto c = canvas(16, 16, 2);
    c.w_width = 800;
    c.w_height = 600;
    c.left_top = {-300, 5};
    c = centred_on_surface(c);
    EXPECT_EQ(c.left_top, (point_f{400 - 112, 300 - 112}));
    EXPECT_EQ(c.suofang, 2);
}

}  // namespace
}  // namespace pixora
