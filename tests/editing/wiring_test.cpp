/*
 * Checks the automatic wiring walks, which number the lamps of a block spanned by a start cell and
 * an end cell. Each test creates a fresh project and runs a walk. It then reads back each cell's
 * pixel index, the corner code stored by both the design tools and the first controller, and the
 * port items and their colours. reshape_ports rebuilds the controller list with small ports, so a
 * walk reaches the next port and the next controller with only a few lamps. The tests also show
 * that walks skip lamps that are already wired and add controllers as the ports fill.
 */
#include "editing/wiring.h"

#include <gtest/gtest.h>

#include "workspace_fixture.h"

namespace pixora {
namespace {

using Wiring = test::workspace_fixture;
using grid_numbers = std::vector<std::vector<int>>;

// Pixel index of every cell of the top-left rows x cols corner (-1 unwired).
grid_numbers numbers(workspace& ws, int rows, int cols) {
    grid_numbers out(rows, std::vector<int>(cols, -1));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const auto& cell = ws.grid().get_arrayback_dot(r, c);
            // Only wired cells report a pixel; an unwired cell's address is not read.
            out[r][c] = cell.has_cir ? cell.t_array_num.pix : -1;
        }
    }
    return out;
}

// Gives the project its own port shape, as a model with other rules would.
void reshape_ports(workspace& ws, int ports, int slots) {
    ws.params().port_n = ports;
    ws.params().slots_per_port = slots;
    ws.params().port_nmax = slots;
    // Clearing the list before add_tcontroller leaves exactly one controller, built with the new
    // shape. Resetting the current index keeps it pointing at that controller.
    ws.TController().clear();
    ws.current_controller() = 0;
    ws.add_tcontroller(false);
}

using worker_fn = void (*)(workspace&, const mouse_infoClass&, const mouse_infoClass&);

TEST_F(Wiring, SixteenWalkingOrders) {
    struct order_case {
        const char* name;
        worker_fn worker;
        int corner;
        // Expected pixels row by row. As the table pairs them, corner is 1 for left-top, 2 for
        // right-top, 3 for left-bottom and 4 for right-bottom.
        grid_numbers expected;  // a 2 x 3 block
    };
    const order_case cases[] = {
        {"h_lt_s", set_auto_h_ltaddcir_s, 1, {{0, 1, 2}, {5, 4, 3}}},
        {"h_rt_s", set_auto_h_rtaddcir_s, 2, {{2, 1, 0}, {3, 4, 5}}},
        {"h_lb_s", set_auto_h_lbaddcir_s, 3, {{5, 4, 3}, {0, 1, 2}}},
        {"h_rb_s", set_auto_h_rbaddcir_s, 4, {{3, 4, 5}, {2, 1, 0}}},
        {"l_lt_s", set_auto_l_ltaddcir_s, 1, {{0, 3, 4}, {1, 2, 5}}},
        {"l_rt_s", set_auto_l_rtaddcir_s, 2, {{4, 3, 0}, {5, 2, 1}}},
        {"l_lb_s", set_auto_l_lbaddcir_s, 3, {{1, 2, 5}, {0, 3, 4}}},
        {"l_rb_s", set_auto_l_rbaddcir_s, 4, {{5, 2, 1}, {4, 3, 0}}},
        {"h_lt_z", set_auto_h_ltaddcir_z, 1, {{0, 1, 2}, {3, 4, 5}}},
        {"h_rt_z", set_auto_h_rtaddcir_z, 2, {{2, 1, 0}, {5, 4, 3}}},
        {"h_lb_z", set_auto_h_lbaddcir_z, 3, {{3, 4, 5}, {0, 1, 2}}},
        {"h_rb_z", set_auto_h_rbaddcir_z, 4, {{5, 4, 3}, {2, 1, 0}}},
        {"l_lt_z", set_auto_l_ltaddcir_z, 1, {{0, 2, 4}, {1, 3, 5}}},
        {"l_rt_z", set_auto_l_rtaddcir_z, 2, {{4, 2, 0}, {5, 3, 1}}},
        {"l_lb_z", set_auto_l_lbaddcir_z, 3, {{1, 3, 5}, {0, 2, 4}}},
        {"l_rb_z", set_auto_l_rbaddcir_z, 4, {{5, 3, 1}, {4, 2, 0}}},
    };
    int n = 0;
    for (const auto& t : cases) {
        workspace ws;
        // Each case gets its own project name, so no case sees another case's wiring.
        ASSERT_TRUE(create(ws, request("order" + std::to_string(n++), "QK-SD-1")).ok);
        t.worker(ws, {0, 0}, {2, 3});
        // The 3 x 4 window is larger than the block, so the extra column and row must stay -1: the
        // walk stays inside its block.
        EXPECT_EQ(numbers(ws, 3, 4),
                  (grid_numbers{{t.expected[0][0], t.expected[0][1], t.expected[0][2], -1},
                                {t.expected[1][0], t.expected[1][1], t.expected[1][2], -1},
                                {-1, -1, -1, -1}}))
            << t.name;
        EXPECT_EQ(ws.design_tools().get_auto_layer_type_fx(), t.corner) << t.name;
        EXPECT_EQ(ws.TController()[0]->get_auto_layer_type(), t.corner) << t.name;
    }
}

TEST_F(Wiring, CornerFollowsTheSecondClick) {
    workspace ws;
    ASSERT_TRUE(create(ws, request("corner", "QK-SD-1")).ok);
    // S by rows over a 3 x 4 block spanned top-left to bottom-right.
    set_auto_m1(ws, {0, 0}, {3, 4});
    // The lines alternate direction: row 0 runs 0..3 left to right, row 1 goes on with 4..7 right
    // to left, and row 2 takes 8..11 left to right again.
    EXPECT_EQ(numbers(ws, 3, 4), (grid_numbers{{0, 1, 2, 3}, {7, 6, 5, 4}, {8, 9, 10, 11}}));

    workspace zc;
    ASSERT_TRUE(create(zc, request("zcols", "QK-SD-1")).ok);
    // Z by columns spanned from bottom-right to top-left.
    set_auto_m4(zc, {3, 4}, {0, 0});
    EXPECT_EQ(numbers(zc, 3, 4), (grid_numbers{{11, 8, 5, 2}, {10, 7, 4, 1}, {9, 6, 3, 0}}));
    EXPECT_EQ(zc.design_tools().get_auto_layer_type_fx(), 4);

    workspace up;
    ASSERT_TRUE(create(up, request("up", "QK-SD-1")).ok);
    set_auto_m1(up, {2, 3}, {0, 0});  // above and to the left: right-bottom start
    EXPECT_EQ(numbers(up, 2, 3), (grid_numbers{{3, 4, 5}, {2, 1, 0}}));
}

TEST_F(Wiring, NothingIsWiredForEmptyOrInvalidBlocks) {
    workspace ws;
    ASSERT_TRUE(create(ws, request("empty", "QK-SD-1")).ok);
    // A zero-size block, a zero-width block, and a negative start row or end column: none of them
    // may wire a lamp.
    const std::pair<mouse_infoClass, mouse_infoClass> cases[] = {
        {{1, 1}, {1, 1}}, {{0, 2}, {3, 2}}, {{-1, 0}, {3, 3}}, {{0, 0}, {3, -1}}};
    for (const auto& [s, e] : cases) {
        set_auto_m2(ws, s, e);
    }
    EXPECT_EQ(ws.TController()[0]->get_port_reality_count(0), 0);
    EXPECT_EQ(ws.design_tools().get_auto_layer_type_fx(), 1)
        << "an empty range still sets the corner";
}

TEST_F(Wiring, WiredLampsAreSkippedAndLinesStillAlternate) {
    workspace ws;
    ASSERT_TRUE(create(ws, request("skip", "QK-SD-1")).ok);
    set_auto_m1(ws, {1, 1}, {2, 3});  // row 1, columns 1..2: pixels 0, 1
    set_auto_m1(ws, {0, 0}, {3, 4});
    // The first walk wires (1,1) and (1,2) as 0 and 1. The second numbers row 0 as 2..5. Row 1
    // then runs right to left: (1,3) gets 6, the two wired lamps are skipped, and (1,0) gets 7.
    // Row 2 takes 8..11.
    EXPECT_EQ(numbers(ws, 3, 4), (grid_numbers{{2, 3, 4, 5}, {7, 0, 1, 6}, {8, 9, 10, 11}}));
}

TEST_F(Wiring, OverflowAcrossPortsAndControllers) {
    workspace ws;
    ASSERT_TRUE(create(ws, request("flow", "QK-SD-2")).ok);
    reshape_ports(ws, 2, 4);
    // Six lamps go into ports of four slots. Port 0 takes the first four along the S walk, ending
    // at (1,2), and port 1 takes (1,1) and then (1,0).
    set_auto_m1(ws, {0, 0}, {2, 3});
    const auto& ctl = *ws.TController()[0];
    const mouse_infoClass port0[] = {{0, 0}, {0, 1}, {0, 2}, {1, 2}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(ctl.get_item(0, k).dot_true, port0[k]);
        // Only the first lamp of a port gets kFirstLampColour; the others take their port's
        // colour.
        EXPECT_EQ(ctl.get_item(0, k).dotcolor, k == 0 ? kFirstLampColour : make_argb(255, 0, 0));
    }
    EXPECT_EQ(ctl.get_item(1, 0).dot_true, (mouse_infoClass{1, 1}));
    EXPECT_EQ(ctl.get_item(1, 1).dot_true, (mouse_infoClass{1, 0}));
    EXPECT_EQ(ctl.get_item(1, 1).dotcolor, make_argb(0, 255, 0));
    EXPECT_EQ(ws.grid().get_arrayback_dot(1, 0).t_array_num, (lamp_address{1, 1, 1}));

    // Two more full ports' worth: the third lamp of row 2 on starts controller 2.
    set_auto_m3(ws, {2, 0}, {3, 5});
    ASSERT_EQ(ws.TController().size(), 2u);
    // Controller 1 has 2 x 4 = 8 slots and 6 are in use. So (2,0) and (2,1) fill it, and (2,2)
    // becomes controller 2, port 0, index 0.
    EXPECT_EQ(ws.grid().get_arrayback_dot(2, 2).t_array_num, (lamp_address{2, 0, 0}));
    EXPECT_EQ(ws.grid().get_arrayback_dot(2, 2).dotcolor, kFirstLampColour);
    EXPECT_EQ(ws.grid().get_arrayback_dot(2, 3).dotcolor, make_argb(0, 0, 255))
        << "global port 2 is blue";
    // The walk adds the controller in memory only; the stored count changes when
    // insert_tcontroller_list stores the edit.
    EXPECT_EQ(ws.project_db().get_int("config", "Tcontroller_all"), 1) << "stored with the edit";
    ws.insert_tcontroller_list();
    EXPECT_EQ(ws.project_db().get_int("config", "Tcontroller_all"), 2);
}

TEST_F(Wiring, AWalkStopsWhenNoControllerCanTakeALamp) {
    workspace ws;
    ASSERT_TRUE(create(ws, request("stop", "QK-SD-1")).ok);
    reshape_ports(ws, 1, 2);
    ws.params().slots_per_port = 0;  // controllers made from now on have no slot
    set_auto_m1(ws, {0, 0}, {2, 4});
    // The single port holds two lamps. The fresh controller has no slot, so the walk ends after
    // (0,1) and the remaining cells stay unwired.
    EXPECT_EQ(numbers(ws, 2, 4), (grid_numbers{{0, 1, -1, -1}, {-1, -1, -1, -1}}));
    EXPECT_EQ(ws.TController().size(), 2u) << "one fresh controller was tried, then the walk ended";
}

}  // namespace
}  // namespace pixora
