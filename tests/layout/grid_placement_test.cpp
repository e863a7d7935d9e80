// Scrolling reuses the last placement and updates only the display flags that
// change; every cell must still end up as a grid placed from scratch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid_fixture.h"

namespace pixora {
namespace {

using test::grid;
using test::place;

// A grid placed once, directly at the canvas of `g`.
lamp_grid placed_afresh(const lamp_grid& g) {
    const z_canvas_class c = g.get_p_zcanvas();
    lamp_grid fresh = grid(g.rows(), g.cols(), c.suofang, c.w_width, c.w_height);
    fresh.set_p_zcanvas(c);
    fresh.place_cells();
    return fresh;
}

void expect_same_placement(const lamp_grid& g, const std::string& step) {
    const lamp_grid fresh = placed_afresh(g);
    int wrong = 0;
    for (int i = 0; i < g.rows(); ++i) {
        for (int j = 0; j < g.cols(); ++j) {
            const auto& a = g.get_arrayback_dot(i, j);
            const auto& b = fresh.get_arrayback_dot(i, j);
            if (a.display != b.display || !(a.dot == b.dot) || !(a.dot_true == b.dot_true)) {
                ADD_FAILURE() << step << ": cell (" << i << ", " << j << ") placed differently";
                if (++wrong == 5) {
                    return;
                }
            }
        }
    }
}

struct placement_step {
    point_f left_top;
    double zoom;
};

TEST(GridPlacement, EveryScrollAndZoomMatchesAFreshPlacement) {
    // 800 x 600 surface; a cell is 7 pixels at zoom 1. The steps scroll the
    // grid in and out over every edge, change the zoom and pass through fit
    // and unit modes, whose display rules differ.
    const std::vector<placement_step> steps = {
        {{100, 50}, 1},        {{104, 50}, 1},  {{-300, -200}, 1}, {{-296, -190}, 1},
        {{600, 450}, 1},       {{790, 590}, 1}, {{2000, 10}, 1},   {{-40, -40}, 2},
        {{-37, -44}, 2},       {{10, 10}, -1},  {{-5, 10}, -1},    {{12, 14}, -1},
        {{3, 3}, 0},           {{-1, 3}, 0},    {{3, 3}, 0},       {{100, 50}, 1},
        {{100.5f, 49.25f}, 1},
    };
    lamp_grid g = grid(120, 150);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        place(g, steps[k].left_top, steps[k].zoom);
        expect_same_placement(g, "step " + std::to_string(k));
    }
}

TEST(GridPlacement, ACellWrittenBetweenScrollsIsPlacedAgain) {
    lamp_grid g = grid(40, 50);
    place(g, {10, 10}, 1);
    auto stale = g.get_arrayback_dot(3, 4);
    stale.display = !stale.display;
    stale.dot = {-1, -1};
    stale.dot_true = {30, 30};
    g.set_item(3, 4, stale);
    g.cell(5, 6).display = !g.get_arrayback_dot(5, 6).display;
    place(g, {12, 10}, 1);
    expect_same_placement(g, "after writes");
}

}  // namespace
}  // namespace pixora
