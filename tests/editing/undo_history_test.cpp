// Undo and redo: they stop at both ends of the history, a new edit drops the
// redo tail, and no numbered state outlives the run.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "dispatcher_fixture.h"
#include "editing/undo_history.h"
#include "editing/undo_state_file.h"
#include "layout/byte_patch.h"
#include "layout/grid_file.h"
#include "project/project_paths.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;

TEST(UndoHistory, EditsUndoRedoAndTheRedoTail) {
    undo_history h;
    EXPECT_FALSE(h.can_undo());
    EXPECT_FALSE(h.can_redo());
    auto plan = h.plan_edit();
    EXPECT_TRUE(plan.keep_opened) << "the first edit keeps the layout as opened";
    EXPECT_EQ(plan.state, 1);
    h.edit_stored(plan);
    for (int i = 0; i < 3; ++i) {
        plan = h.plan_edit();
        EXPECT_FALSE(plan.keep_opened);
        EXPECT_GT(plan.drop_from, plan.drop_to) << "no redo tail";
        h.edit_stored(plan);
    }
    EXPECT_EQ(h.newest(), 4);
    EXPECT_EQ(h.undo(), 3);
    EXPECT_EQ(h.undo(), 2);
    EXPECT_FALSE(h.on_stored_state());
    EXPECT_EQ(h.redo(), 3);
    plan = h.plan_edit();  // an edit of state 3 drops state 4
    EXPECT_EQ(plan.state, 4);
    EXPECT_EQ(plan.drop_from, 5);
    EXPECT_EQ(plan.drop_to, 4);
    h.undo();
    h.undo();
    plan = h.plan_edit();  // an edit of state 1 drops states 3 and 4
    EXPECT_EQ(plan.state, 2);
    EXPECT_EQ(plan.drop_from, 3);
    EXPECT_EQ(plan.drop_to, 4);
    h.edit_stored(plan);
    EXPECT_FALSE(h.can_redo());
    EXPECT_EQ(h.newest(), 2);
    EXPECT_TRUE(h.on_stored_state());
}

class Undo : public test::dispatcher_fixture {
  protected:
    std::vector<std::string> numbered_files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(grid_dir(ws->p_savepath()))) {
            const std::string name = e.path().filename().string();
            if (name != "contorller_list.bin") {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Undo four times past the start, wire two rows, undo: the two rows go again,
// and no file of a negative state appears.
TEST_F(Undo, UndoPastTheStartStopsThere) {
    open_project("start");
    for (int i = 0; i < 4; ++i) {
        d->undo();
    }
    EXPECT_EQ(ws->portlist_n(), 0);
    span(0, 0, 2, 16);
    EXPECT_EQ(wired(), 32);
    d->undo();
    EXPECT_EQ(wired(), 0) << "the new project's empty grid comes back";
    d->undo();
    EXPECT_EQ(ws->portlist_n(), 0);
    d->redo();
    EXPECT_EQ(wired(), 32);
    d->redo();
    d->redo();
    EXPECT_EQ(wired(), 32) << "redo stops at the newest state";
    // The new project had no grid file: its empty grid needs no state file.
    EXPECT_EQ(numbered_files(), (std::vector<std::string>{"1.bin"}));
}

// After three edits, two undo steps and one redo the grid is the state after
// the second edit; an edit there drops the third for good.
TEST_F(Undo, ANewEditDropsTheRedoTail) {
    open_project("tail");
    span(0, 0, 1, 1);
    span(1, 0, 2, 1);
    span(2, 0, 3, 1);
    d->undo();
    d->undo();
    d->redo();
    EXPECT_EQ(wired(), 2);
    EXPECT_FALSE(cell(2, 0).has_cir);
    span(5, 5, 6, 6);
    EXPECT_EQ(cell(5, 5).t_array_num, (lamp_address{1, 0, 2}));
    EXPECT_FALSE(ws->history().can_redo());
    d->redo();
    EXPECT_FALSE(cell(2, 0).has_cir) << "the dropped state does not come back";
    EXPECT_EQ(numbered_files(), (std::vector<std::string>{"1.bin", "2.bin", "3.bin"}));
    d->undo();
    EXPECT_EQ(wired(), 2);
    EXPECT_FALSE(cell(5, 5).has_cir);
}

// Saving after an undo stores the state on screen; the states are files of
// this run only and go when the project is closed or the program ends.
TEST_F(Undo, SavingStoresTheStateOnScreenAndNoStateOutlivesTheRun) {
    open_project("save");
    span(0, 0, 1, 4);
    span(1, 0, 2, 4);
    d->undo();
    ws->exit_save();
    const fs::path cc = ws->p_save_filename();
    const fs::path folder = ws->p_savepath();
    d.reset();
    ws.reset();
    EXPECT_FALSE(fs::exists(undo_file(folder, 0)));
    EXPECT_FALSE(fs::exists(undo_file(folder, 1)));
    workspace reopened;
    reopened.open_p(cc);
    int lamps = 0;
    for (const auto& c : reopened.grid().cells()) {
        lamps += c.has_cir;
    }
    EXPECT_EQ(lamps, 4);
    EXPECT_EQ(reopened.TController()[0]->get_port_reality_count(0), 4);
    EXPECT_FALSE(reopened.history().can_undo()) << "a new run starts its own history";
    wire(reopened, 6);
    reopened.insert_tcontroller_list();
    EXPECT_TRUE(fs::exists(undo_file(folder, 1)));
    reopened.new_clear();
    EXPECT_FALSE(fs::exists(undo_file(folder, 0)));
    EXPECT_FALSE(fs::exists(undo_file(folder, 1)));
}

// An undo state that went missing or was damaged is reported; the layout
// stays on screen.
TEST_F(Undo, AMissingOrDamagedStateIsReportedAndNothingChanges) {
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> faults = {
        {"missing", [](const fs::path& f) { fs::remove(f); }},
        {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 1); }},
        {"not compressed",
         [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::in) << '\xff'; }},
        {"past the grid",
         [](const fs::path& f) {
             // One run of one cell, starting far past the last cell.
             std::vector<std::uint8_t> delta;
             for (const std::uint64_t field :
                  {std::uint64_t{1} << 40, std::uint64_t{1}, std::uint64_t{9}, std::uint64_t{1}}) {
                 put_u64_le(delta, field);
             }
             delta.push_back(1);
             write_undo_state(f, delta);
         }},
    };
    for (const auto& [name, damage] : faults) {
        open_project(std::string("lost-") + name);
        span(0, 0, 1, 4);
        span(1, 0, 2, 4);
        // State 2 is kept as what changed from state 1: the step back needs it.
        damage(undo_file(ws->p_savepath(), 2));
        EXPECT_THROW(d->undo(), project_error) << name;
        EXPECT_EQ(wired(), 8) << name;
        EXPECT_EQ(ws->portlist_n(), 2) << name;
    }
}

}  // namespace
}  // namespace pixora
