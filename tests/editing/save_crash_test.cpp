// The window's save after an undo stores the layout on screen and the keys as
// one step: ended or failed at any sync point, the project is found as it was
// before the save or as after it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "layout/durable_io.h"
#include "support/project_snapshot.h"
#include "workspace_fixture.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;

class SaveCrash : public test::workspace_fixture {
  protected:
    void SetUp() override {
        workspace ws;
        ASSERT_TRUE(create(ws, request("hall", "QK-SD-2", 0, 512, 4, 6)).ok);
        cc = ws.p_save_filename();
        folder = ws.p_savepath();
        ws.new_clear();
        fs::copy(folder, pristine, fs::copy_options::recursive);
    }

    void reset() {
        fs::remove_all(folder);
        fs::copy(pristine, folder, fs::copy_options::recursive);
    }

    // Two stored edits, an undo, then the save (unless `save` is false),
    // with the fault planned just before it.
    void session(bool save, sync_fault fault, long long at) {
        workspace ws;
        ws.open_p(cc);
        wire(ws, 5);
        ws.insert_tcontroller_list();
        wire(ws, 9);
        ws.counters() = {2, 0, 0, 2};
        ws.insert_tcontroller_list();
        ws.undo_step();
        if (save) {
            plan_sync_fault(fault, at);
            ws.exit_save();
        }
    }

    test::project_snapshot reopened() {
        {
            workspace ws;
            ws.open_p(cc);
        }
        return test::snapshot_project(cc);
    }

    fs::path cc;
    fs::path folder;
    fs::path pristine = projects / "pristine";
};

TEST_F(SaveCrash, ASaveAfterUndoLandsWholeOrNotAtAll) {
    reset();
    session(false, sync_fault::crash, 0);
    const auto before = reopened();
    reset();
    const long long start = sync_points_passed();
    session(true, sync_fault::crash, 0);
    const auto after = reopened();
    ASSERT_NE(before, after);
    ASSERT_GT(sync_points_passed(), start);

    int crashed = 0;
    for (long long n = 1;; ++n) {
        ASSERT_LT(n, 100) << "the save never finished";
        reset();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                session(true, sync_fault::crash, n);
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
        const auto found = reopened();
        ASSERT_TRUE(found == before || found == after) << "ended at sync point " << n;
        if (!killed) {
            EXPECT_EQ(found, after);
            break;
        }
        ++crashed;
    }
    EXPECT_GT(crashed, 2);

    int failures = 0;
    for (long long n = 1; n <= crashed; ++n) {
        reset();
        bool failed = false;
        try {
            session(true, sync_fault::fail, n);
        } catch (const project_error&) {
            failed = true;
            ++failures;
        }
        plan_sync_fault(sync_fault::fail, 0);
        EXPECT_EQ(reopened(), failed ? before : after) << "fault at sync point " << n;
    }
    EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace pixora
