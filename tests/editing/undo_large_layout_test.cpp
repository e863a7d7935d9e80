// Undo and redo on a large layout after a long mixed run of edits: every
// state comes back exactly, lamp by lamp and port by port, and the grid file
// changed in place by each edit holds the state on screen when reopened.
#include <gtest/gtest.h>

#include "editing/selection.h"
#include "editing/wiring.h"
#include "layout/durable_io.h"
#include "layout/grid_delta.h"
#include "layout/grid_file.h"
#include "layout_check.h"
#include "project/project_paths.h"
#include "workspace_fixture.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;

// What a state of the layout is: every cell's content and every port's count.
struct layout_state {
    std::vector<cell_bytes> cells;
    std::vector<int> port_counts;
    bool operator==(const layout_state&) const = default;
};

layout_state state_of(workspace& ws) {
    layout_state s;
    for (const auto& c : ws.grid().cells()) {
        s.cells.push_back(layout_bytes(c));
    }
    for (const auto& c : ws.TController()) {
        for (int p = 0; p < c->get_port_n(); ++p) {
            s.port_counts.push_back(c->get_port_reality_count(p));
        }
    }
    return s;
}

class UndoLargeLayout : public test::workspace_fixture {
  protected:
    static constexpr int kRows = 240;
    static constexpr int kCols = 300;

    void SetUp() override {
        ws.set_design_surface(800, 600);
        ASSERT_TRUE(create(ws, request("large", "QK-SD-8", 0, 1024, kRows, kCols)).ok);
        first = ws.history().position();
        states.push_back(state_of(ws));
    }
    // Stores the edit just made as the dispatcher does, and keeps its state.
    void stored() {
        ws.insert_tcontroller_list();
        ASSERT_TRUE(test::layout_consistent(ws));
        states.push_back(state_of(ws));
    }
    // Closes the project and opens it again: what its files hold.
    layout_state state_after_reopening() {
        const auto cc = ws.p_save_filename();
        ws.close_project();
        workspace reopened;
        reopened.open_p(cc);
        return state_of(reopened);
    }
    void wire(cell_block b, walk_pattern p, walk_corner c) {
        wire_block(ws, b, p, c);
        stored();
    }

    workspace ws;
    int first = 0;                     // the state of the new project
    std::vector<layout_state> states;  // from state `first` on
};

TEST_F(UndoLargeLayout, EveryStateComesBackExactlyBothWaysAndTheGridFileHoldsTheLast) {
    const walk_pattern rows_s{walk_lines::rows, walk_shape::s};
    const walk_pattern cols_z{walk_lines::cols, walk_shape::z};
    wire({0, 0, 120, 300}, rows_s, walk_corner::left_top);
    wire({120, 0, 240, 150}, cols_z, walk_corner::right_bottom);
    keydown_del_twopress(ws, {30, 40, 90, 200});  // a band across several ports
    stored();
    select_lamp(ws, 5, 5);
    select_lamp(ws, 200, 20);
    delete_selection(ws);
    stored();
    set_select_cir(ws, {100, 0, 130, 100});
    cut_selection(ws);
    stored();
    ws.set_design_surface(1024, 700);  // a rebuild of every cell in between
    wire({30, 40, 90, 200}, cols_z, walk_corner::left_top);
    wire({140, 160, 240, 300}, rows_s, walk_corner::right_top);
    keydown_del_twopress(ws, {0, 0, 240, 10});
    stored();
    const int newest = ws.history().newest() - first;
    ASSERT_EQ(static_cast<std::size_t>(newest) + 1, states.size());

    for (int n = newest - 1; n >= 0; --n) {
        ASSERT_TRUE(ws.undo_step());
        ASSERT_EQ(state_of(ws), states[static_cast<std::size_t>(n)]) << "undo to state " << n;
        ASSERT_TRUE(test::layout_consistent(ws));
    }
    while (ws.undo_step()) {
    }
    for (int n = 0; n < first; ++n) {
        ASSERT_TRUE(ws.redo_step());
    }
    ASSERT_EQ(state_of(ws), states[0]);
    for (int n = 1; n <= newest; ++n) {
        ASSERT_TRUE(ws.redo_step());
        ASSERT_EQ(state_of(ws), states[static_cast<std::size_t>(n)]) << "redo to state " << n;
    }
    EXPECT_FALSE(ws.redo_step());

    // Back three states, then an edit there: stored after a grid file that
    // holds a later state, so the file must still come out as on screen.
    ws.undo_step();
    ws.undo_step();
    ws.undo_step();
    const layout_state before_edit = state_of(ws);
    wire({0, 290, 240, 300}, rows_s, walk_corner::left_top);
    const layout_state last = states.back();
    ws.undo_step();
    ASSERT_EQ(state_of(ws), before_edit);
    ws.redo_step();
    ASSERT_EQ(state_of(ws), last);
    wire({235, 0, 240, 5}, rows_s, walk_corner::left_top);  // patched in place
    ws.insert_tcontroller_list();  // a store with nothing changed since the last
    const layout_state on_screen = state_of(ws);
    EXPECT_EQ(state_after_reopening(), on_screen);
}

// An edit whose store failed is saved with the project but is no undo state:
// after a step back and a new edit, the grid file still comes out as on screen.
TEST_F(UndoLargeLayout, AnEditSavedWithoutItsStateIsNotLeftInTheFile) {
    const walk_pattern rows_s{walk_lines::rows, walk_shape::s};
    wire({0, 0, 10, 300}, rows_s, walk_corner::left_top);
    wire_block(ws, {10, 0, 20, 300}, rows_s, walk_corner::left_top);
    plan_sync_fault(sync_fault::fail, 1);
    EXPECT_ANY_THROW(ws.insert_tcontroller_list());
    plan_sync_fault(sync_fault::fail, 0);
    ws.exit_save();
    ASSERT_TRUE(ws.undo_step());
    wire({200, 0, 201, 50}, rows_s, walk_corner::left_top);
    const layout_state on_screen = state_of(ws);
    EXPECT_EQ(state_after_reopening(), on_screen);
}

}  // namespace
}  // namespace pixora
