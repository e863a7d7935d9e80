// A selection is view state: never stored, and a loaded grid starts with
// nothing selected, so no lamp can come back selected and be overwritten.
#include <gtest/gtest.h>

#include "dispatcher_fixture.h"
#include "editing/selection.h"
#include "layout_check.h"

namespace pixora {
namespace {

class SelectionStorage : public test::dispatcher_fixture {
  protected:
    int selected() const {
        int n = 0;
        for (const auto& c : ws->grid().cells()) {
            n += c.sel_bool;
        }
        return n;
    }
    void band(int r0, int c0, int r1, int c1) {
        d->select_tool();
        click(boundary(r0, c0));
        click(boundary(r1, c1));
    }
};

TEST_F(SelectionStorage, ASelectionStoredWithAnEditComesBackUnselected) {
    open_project("band");
    span(0, 0, 2, 4);
    band(0, 0, 1, 4);
    ASSERT_EQ(selected(), 4);
    span(5, 0, 6, 2);  // an edit stored while row 0 is selected
    ws->exit_save();
    reopen();
    EXPECT_EQ(selected(), 0);
    EXPECT_TRUE(selection_empty(*ws));
    // Pasting onto the formerly selected lamps is refused like onto any lamp.
    band(1, 0, 2, 4);
    d->copy();
    ASSERT_TRUE(d->paste());
    click(at(0, 0));
    EXPECT_EQ(wired(), 10);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(cell(0, c).t_array_num, (lamp_address{1, 0, c})) << c;
    }
    EXPECT_TRUE(test::layout_consistent(*ws));
}

// A state stored while lamps were selected comes back by undo and redo with
// nothing selected; a move onto its lamps is refused.
TEST_F(SelectionStorage, UndoAndRedoBringStatesBackUnselected) {
    open_project("undo");
    span(0, 0, 1, 4);
    band(0, 0, 1, 4);
    span(1, 0, 2, 4);  // stored while row 0 is selected
    d->undo();
    d->redo();
    EXPECT_EQ(selected(), 0);
    EXPECT_TRUE(selection_empty(*ws));
    EXPECT_EQ(wired(), 8);
    band(1, 0, 2, 4);
    click(at(1, 0));
    click(at(0, 0));  // row 1 onto row 0
    EXPECT_EQ(wired(), 8);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(cell(0, c).t_array_num, (lamp_address{1, 0, c})) << c;
        EXPECT_EQ(cell(1, c).t_array_num, (lamp_address{1, 0, 4 + c})) << c;
    }
    EXPECT_TRUE(test::layout_consistent(*ws));
}

}  // namespace
}  // namespace pixora
