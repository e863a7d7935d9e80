// Where new lamps go after copy, cut, undo and redo: after the last lamp of
// the last port that holds lamps, the rule a project is opened with.
#include <gtest/gtest.h>

#include "dispatcher_fixture.h"
#include "editing/selection.h"

namespace pixora {
namespace {

class FillCursor : public test::dispatcher_fixture {
  protected:
    enum class step { copy, cut, undo, redo };

    void run(step s) {
        if (s == step::copy || s == step::cut) {
            d->select_tool();
            click(boundary(0, 0));
            click(boundary(1, 2));  // the first two lamps
            s == step::copy ? d->copy() : d->cut();
        } else {
            d->undo();
            if (s == step::redo) {
                d->redo();
            }
        }
    }
};

// Lamps on port 1 only of an eight-port controller: a paste after copy or
// cut, and the wiring after undo or redo, continue on port 1, not on port 7.
TEST_F(FillCursor, NewLampsFollowTheLastPortHoldingLamps) {
    const struct {
        const char* what;
        step s;
        int lamps_on_port_1;  // before the new lamps
    } cases[] = {{"copy", step::copy, 4},
                 {"cut", step::cut, 2},
                 {"undo", step::undo, 2},
                 {"redo", step::redo, 4}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open_project("cursor" + std::to_string(n++), "QK-SD-8");
        span(0, 0, 1, 2);
        span(0, 2, 1, 4);
        ASSERT_EQ(ws->TController()[0]->get_port_reality_count(0), 4);
        run(c.s);
        EXPECT_EQ(ws->TController()[0]->fill_cursor(), (lamp_address{1, 0, c.lamps_on_port_1}));
        if (c.s == step::copy || c.s == step::cut) {
            ASSERT_TRUE(d->paste());
            click(at(5, 5));
        } else {
            span(5, 5, 6, 6);
        }
        EXPECT_EQ(cell(5, 5).t_array_num, (lamp_address{1, 0, c.lamps_on_port_1}));
        for (int p = 1; p < 8; ++p) {
            EXPECT_EQ(ws->TController()[0]->get_port_reality_count(p), 0) << "port " << p + 1;
        }
    }
}

}  // namespace
}  // namespace pixora
