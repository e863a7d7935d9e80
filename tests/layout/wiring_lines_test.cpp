// The wiring lines drawn from their cell index must be the lines of every
// lamp to the next of its port, whatever the zoom, scroll and selection, and
// must follow every change of the controllers.
#include "layout/wiring_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid_fixture.h"
#include "layout/controller.h"

namespace pixora {
namespace {

using test::grid;
using test::place;

constexpr argb kBlank = 0xFF000024;

// Every lamp joined to the next of its port, in port order: the drawing the
// index must reproduce.
void reference_lines(const lamp_grid& g, const controller_list& list, const bitmap_view& bmp,
                     bool white_selected) {
    const auto lt = g.get_p_zcanvas().left_top;
    const auto at = [&](const z_back_array_class& r) {
        const auto& d = g.get_arrayback_dot(r.dot_true.h, r.dot_true.w).dot;
        return point_i{static_cast<int>(d.x + lt.x), static_cast<int>(d.y + lt.y)};
    };
    for (const auto& ctl : list) {
        for (int p = 0; p < ctl->get_port_n(); ++p) {
            for (int l = 0; l + 1 < ctl->get_port_reality_count(p); ++l) {
                const auto& a = ctl->item_ref(p, l);
                const auto& b = ctl->item_ref(p, l + 1);
                const bool selected = a.sel_bool || b.sel_bool;
                if (!a.has_cir || !b.has_cir || (selected && !white_selected)) {
                    continue;
                }
                g.DrawLine(bmp, at(a), at(b), selected ? make_argb(255, 255, 255) : a.dotcolor);
            }
        }
    }
}

struct wired_grid {
    lamp_grid g = grid(60, 80, 1, 320, 240);
    controller_list list;

    void add(int port, int row, int col) {
        z_back_array_class r;
        r.dot_true = {row, col};
        r.has_cir = true;
        auto& ctl = *list.back();
        const auto now = ctl.fill_cursor();
        ctl.set_fill_cursor(1, port, ctl.get_port_reality_count(port));
        ASSERT_TRUE(ctl.item(r));
        ctl.set_fill_cursor(now.tcontoller_n, now.port_n, now.pix);
    }

    // Port 0: an S walk over rows 0-29; port 1: a Z walk over rows 30-59,
    // which jumps back across the grid at each row; port 2: lamps far apart.
    wired_grid() {
        list.push_back(std::make_unique<TController_Class>(4, 4800, 4800));
        for (int i = 0; i < 30; ++i) {
            for (int k = 0; k < 80; ++k) {
                add(0, i, i % 2 == 0 ? k : 79 - k);
                add(1, 30 + i, k);
            }
        }
        for (const auto& [row, col] : {std::pair{2, 3}, {57, 76}, {1, 78}, {58, 0}, {30, 40}}) {
            add(2, row, col);
        }
    }

    void compare(const std::string& what, bool white_selected, wiring_lines& index) {
        owned_bitmap expected(320, 240, kBlank);
        owned_bitmap actual(320, 240, kBlank);
        reference_lines(g, list, expected.view(), white_selected);
        const int hint = white_selected ? -1 : 0;
        index.draw(g, list, actual.view(), hint, hint);
        int differ = 0;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                if (actual.get(x, y) != expected.get(x, y) && differ++ == 0) {
                    ADD_FAILURE() << what << ": first difference at (" << x << ", " << y
                                  << "): " << std::hex << actual.get(x, y) << " instead of "
                                  << expected.get(x, y) << std::dec;
                }
            }
        }
        EXPECT_EQ(differ, 0) << what << ": pixels that differ";
    }
};

struct view_case {
    const char* name;
    point_f left_top;
    double zoom;
};

TEST(WiringLines, MatchEveryLampJoinedToTheNextAtEveryViewAndSelection) {
    const view_case views[] = {
        {"whole grid at zoom 1", {-100, -80}, 1},
        {"scrolled in", {-200, -150}, 1},
        {"scrolled past the right", {250, 20}, 1},
        {"zoom 3, middle", {-600, -400}, 3},
        {"fit mode", {5, 5}, -1},
        {"unit mode", {30, 20}, 0},
    };
    wired_grid w;
    // Selected lamps at a seam, inside a long jump and on a far segment.
    for (const auto& [p, l] : {std::pair{0, 79}, {1, 80}, {2, 1}}) {
        auto lamp = w.list[0]->get_item(p, l);
        lamp.sel_bool = true;
        w.list[0]->set_item(p, l, lamp);
    }
    wiring_lines index;
    for (const auto& v : views) {
        place(w.g, v.left_top, v.zoom);
        w.compare(std::string(v.name) + ", selected white", true, index);
        w.compare(std::string(v.name) + ", selected left out", false, index);
    }
}

TEST(WiringLines, FollowChangesOfTheControllers) {
    wired_grid w;
    place(w.g, {-100, -80}, 1);
    wiring_lines index;
    w.compare("as wired", true, index);

    w.list[0]->select_del_port(0, 40);
    w.compare("a lamp removed from a port", true, index);

    w.list[0]->set_port_count(1, 100);
    w.compare("a port shortened", true, index);

    w.list.push_back(std::make_unique<TController_Class>(4, 10, 10));
    w.add(0, 10, 10);
    w.add(0, 50, 70);
    w.compare("a controller added", true, index);

    w.list.erase(w.list.begin());
    w.compare("a controller removed", true, index);
}

}  // namespace
}  // namespace pixora
