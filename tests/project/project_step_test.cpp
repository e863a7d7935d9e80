#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "layout/byte_patch.h"
#include "layout/durable_io.h"
#include "project/db_error.h"
#include "project/kv_rows.h"
#include "project/project_step.h"
#include "support/temp_dir.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;

void put(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

std::string get(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Everything a user could see of the project: every file but the database,
// and the keys.
using project_state = std::map<std::string, std::string>;

class ProjectStep : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }

    // The project as it is before the step.
    void reset() {
        for (const auto& e : fs::directory_iterator(dir.path())) {
            fs::remove_all(e.path());
        }
        fs::create_directories(dir / "tcontroller_list");
        fs::create_directories(dir / "dat");
        sqlite_db db(cc(), std::nullopt, open_mode::create);
        db.exec("CREATE TABLE config (variable TEXT PRIMARY KEY, content TEXT)");
        db.exec("INSERT INTO config VALUES ('h', '2'), ('z_TotalFrames', '3')");
        put(grid(), "old grid");
        put(frames(), "old frames");
        put(dir / "dat" / "data_bak.bin", "older frames");
        put(dir / "dat" / "data_2x2.bin", "set aside");
    }

    fs::path cc() const { return dir / "hall.cc"; }
    fs::path grid() const { return dir / "tcontroller_list" / "contorller_list.bin"; }
    fs::path frames() const { return dir / "dat" / "data.bin"; }

    // Replaces the grid (or patches it in place), and the frames, keeps the
    // old frames as data_bak.bin, drops an old set-aside file and changes two
    // keys.
    void run_step() {
        sqlite_db db(cc(), std::nullopt);
        project_step step(db, dir.path());
        if (patch_grid) {
            byte_patch patch;
            patch.add(0, std::vector<std::uint8_t>{'n', 'e', 'w'});
            patch.add(4, std::vector<std::uint8_t>{'G', 'R', 'I', 'D'});
            write_patch_file(step.stage_patch(grid()), patch);
        } else {
            put(step.stage(grid()), "new grid, longer than the old one");
        }
        step.keep_copy(frames(), dir / "dat" / "data_bak.bin");
        put(step.stage(frames()), "new frames");
        step.remove(dir / "dat" / "data_2x2.bin");
        step.commit([](sqlite_db& d) {
            d.exec("UPDATE config SET content = '5' WHERE variable = 'h'");
            d.exec("UPDATE config SET content = '9' WHERE variable = 'z_TotalFrames'");
        });
    }

    project_state state() {
        project_state s;
        for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
            // The database's own journal is SQLite's business; its rows are compared below.
            const bool database = e.path().filename().string().starts_with("hall.cc");
            if (e.is_regular_file() && !database) {
                s[e.path().lexically_relative(dir.path()).string()] = get(e.path());
            }
        }
        sqlite_db db(cc(), std::nullopt);
        auto st = db.prepare("SELECT variable, content FROM config");
        while (st.step()) {
            s["key " + *st.column_text(0)] = st.column_text(1).value_or("");
        }
        return s;
    }

    // A step that changes only the grid (by `mark` at its start) and a key:
    // its list stays once it has landed.
    void edit_grid(const std::string& mark) {
        sqlite_db db(cc(), std::nullopt);
        project_step step(db, dir.path());
        if (patch_grid) {
            byte_patch patch;
            patch.add(0, std::vector<std::uint8_t>(mark.begin(), mark.end()));
            write_patch_file(step.stage_patch(grid()), patch);
        } else {
            put(step.stage(grid()), mark + " grid");
        }
        step.commit([&](sqlite_db& d) {
            d.prepare("UPDATE config SET content = ?1 WHERE variable = 'h'").bind(1, mark).run();
        });
    }

    // The grid as a reader that may not write sees it.
    std::string grid_for_reader() {
        sqlite_db db(cc(), std::nullopt, open_mode::read_only);
        const pending_step_view view(db, dir.path());
        const std::string text = get(view.resolve(grid()));
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        if (const fs::path patch = view.patch_of(grid()); !patch.empty()) {
            for_each_patch_range(read_whole_file(patch), bytes.size(), patch,
                                 [&](std::uint64_t at, auto part) {
                                     std::copy(part.begin(), part.end(), bytes.begin() + at);
                                 });
        }
        return {bytes.begin(), bytes.end()};
    }

    // Runs `step` in a child process killed at its nth sync point; returns
    // whether it was (if not, the step ran to its end).
    static bool crashed_at(long long n, const std::function<void()>& step) {
        const pid_t child = ::fork();
        if (child < 0) {
            ADD_FAILURE() << "cannot start a child process";
            return false;
        }
        if (child == 0) {
            plan_sync_fault(sync_fault::crash, n);
            step();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        const bool crashed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        EXPECT_TRUE(crashed || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
        return crashed;
    }

    // Opens the project as a writer would after a crash.
    void reopen() {
        sqlite_db db(cc(), std::nullopt);
        finish_interrupted_step(db, dir.path());
    }

    test::temp_dir dir;
    bool patch_grid = false;  // the grid changes in place, not by a new file
};

// The same steps with the grid file written whole or patched in place.
class ProjectStepWays : public ProjectStep, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        patch_grid = GetParam();
        ProjectStep::SetUp();
    }
    std::string new_grid() const {
        return patch_grid ? "new GRID" : "new grid, longer than the old one";
    }
};

INSTANTIATE_TEST_SUITE_P(GridWholeOrPatched, ProjectStepWays, ::testing::Bool());

TEST_P(ProjectStepWays, LandsFilesAndKeysTogether) {
    const project_state before = state();
    run_step();
    const project_state after = state();
    EXPECT_EQ(after.at("tcontroller_list/contorller_list.bin"), new_grid());
    EXPECT_EQ(after.at("dat/data.bin"), "new frames");
    EXPECT_EQ(after.at("dat/data_bak.bin"), "old frames");
    EXPECT_FALSE(after.contains("dat/data_2x2.bin"));
    EXPECT_EQ(after.at("key h"), "5");
    EXPECT_NE(before, after);
    reopen();
    EXPECT_EQ(state(), after) << "finishing a landed step again changes nothing";
}

// A landed step that removed a file forgets it: a file of that name made
// afterwards is no business of that step, at the next step or opening.
TEST_P(ProjectStepWays, AFileMadeAgainAfterAStepRemovedItStays) {
    run_step();
    put(dir / "dat" / "data_2x2.bin", "made again");
    reopen();
    edit_grid("two");
    EXPECT_EQ(get(dir / "dat" / "data_2x2.bin"), "made again");
}

TEST_F(ProjectStep, AStepThatNeverCommitsLeavesNothingBehind) {
    const project_state before = state();
    {
        sqlite_db db(cc(), std::nullopt);
        project_step step(db, dir.path());
        put(step.stage(grid()), "abandoned");
        step.keep_copy(frames(), dir / "dat" / "data_bak.bin");
    }
    EXPECT_EQ(state(), before);
}

// A crash at each sync point in turn, in a child process, leaves the project
// exactly before or exactly after the step once it is opened again.
TEST_P(ProjectStepWays, ACrashAtAnySyncPointLeavesBeforeOrAfter) {
    const project_state before = state();
    run_step();
    const project_state after = state();
    int befores = 0;
    int afters = 0;
    for (long long n = 1;; ++n) {
        ASSERT_LT(n, 100) << "the step never finished";
        reset();
        ASSERT_EQ(state(), before);
        const bool crashed = crashed_at(n, [&] { run_step(); });
        reopen();
        const project_state now = state();
        ASSERT_TRUE(now == before || now == after) << "crash at sync point " << n;
        (now == before ? befores : afters)++;
        if (!crashed) {
            EXPECT_EQ(now, after);
            break;
        }
    }
    EXPECT_GT(befores, 0);
    EXPECT_GT(afters, 1);
}

// An I/O error at any sync point: if commit() reports it, nothing changed.
TEST_P(ProjectStepWays, AnErrorReportedMeansNothingChanged) {
    const project_state before = state();
    const long long start = sync_points_passed();
    run_step();
    const long long points = sync_points_passed() - start;
    const project_state after = state();
    int failures = 0;
    for (long long n = 1; n <= points; ++n) {
        reset();
        plan_sync_fault(sync_fault::fail, n);
        bool failed = false;
        try {
            run_step();
        } catch (const io_error&) {
            failed = true;
            ++failures;
        }
        plan_sync_fault(sync_fault::fail, 0);
        reopen();
        EXPECT_EQ(state(), failed ? before : after) << "fault at sync point " << n;
    }
    EXPECT_GT(failures, 0);
}

// A step whose renames failed after it committed is reported as done; the
// next step of the same process must build on it, not on the file before it.
TEST_F(ProjectStep, TheNextStepLandsAnEarlierStepsFailedRenamesFirst) {
    const auto edit_grid = [&](const std::string& suffix) {
        sqlite_db db(cc(), std::nullopt);
        project_step step(db, dir.path());
        const std::string current = get(grid());
        put(step.stage(grid()), current + suffix);
        step.commit();
    };
    int swallowed = 0;
    for (long long n = 1; n < 20; ++n) {
        reset();
        plan_sync_fault(sync_fault::fail, n);
        bool reported = false;
        try {
            edit_grid(" + first");
        } catch (const io_error&) {
            reported = true;
        }
        plan_sync_fault(sync_fault::fail, 0);
        if (reported || get(grid()) != "old grid") {
            continue;
        }
        ++swallowed;
        edit_grid(" + second");
        EXPECT_EQ(get(grid()), "old grid + first + second") << "fault at sync point " << n;
    }
    EXPECT_GT(swallowed, 0) << "no fault left a committed step unfinished";
}

// The list of a landed step stays until the next step replaces it. A crash
// at each sync point of that next step (same file, new content) leaves the
// project after the first step or after the second, for a reader at once and
// for a writer's opening: never the second step's files with the first one's
// keys.
TEST_P(ProjectStepWays, ACrashInTheStepAfterALandedOneLeavesOneOrTheOther) {
    const auto first = [&] {
        reset();
        edit_grid("one");
    };
    first();
    const project_state after_first = state();
    const std::string grid_first = get(grid());
    edit_grid("two");
    const project_state after_second = state();
    const std::string grid_second = get(grid());
    ASSERT_NE(grid_first, grid_second);
    int seconds = 0;
    for (long long n = 1;; ++n) {
        ASSERT_LT(n, 100) << "the step never finished";
        first();
        const bool crashed = crashed_at(n, [&] { edit_grid("two"); });
        const std::string seen = grid_for_reader();
        ASSERT_TRUE(seen == grid_first || seen == grid_second) << "crash at sync point " << n;
        reopen();
        const project_state now = state();
        ASSERT_EQ(now, seen == grid_first ? after_first : after_second)
            << "crash at sync point " << n;
        seconds += now == after_second;
        if (!crashed) {
            break;
        }
    }
    EXPECT_GT(seconds, 1);
}

TEST_F(ProjectStep, AReaderSeesACommittedStepBeforeItsRenames) {
    {
        sqlite_db db(cc(), std::nullopt);
        db.prepare("INSERT INTO config VALUES ('pending_step', ?1)")
            .bind(1, std::string("R\ttcontroller_list/contorller_list.bin.staged\t"
                                 "tcontroller_list/contorller_list.bin\nD\tdat/data.bin\n"))
            .run();
    }
    put(dir / "tcontroller_list" / "contorller_list.bin.staged", "committed grid");
    sqlite_db db(cc(), std::nullopt, open_mode::read_only);
    const pending_step_view view(db, dir.path());
    EXPECT_EQ(get(view.resolve(grid())), "committed grid");
    EXPECT_TRUE(view.removes(frames()));
    EXPECT_EQ(view.resolve(frames()), frames());
    EXPECT_EQ(get(grid()), "old grid") << "a reader changes nothing";
}

TEST_F(ProjectStep, AReaderFindsThePatchACommittedStepStillHasToWrite) {
    const fs::path patch = dir / "tcontroller_list" / "contorller_list.bin.patch.staged";
    {
        sqlite_db db(cc(), std::nullopt);
        db.prepare("INSERT INTO config VALUES ('pending_step', ?1)")
            .bind(1, std::string("P\ttcontroller_list/contorller_list.bin.patch.staged\t"
                                 "tcontroller_list/contorller_list.bin\n"))
            .run();
    }
    put(patch, "");
    sqlite_db db(cc(), std::nullopt, open_mode::read_only);
    const pending_step_view view(db, dir.path());
    EXPECT_EQ(view.patch_of(grid()), patch);
    EXPECT_EQ(view.resolve(grid()), grid());
    EXPECT_TRUE(view.patch_of(frames()).empty());
}

TEST_F(ProjectStep, AListNamingFilesOutsideTheProjectIsRefused) {
    put(dir.path().parent_path() / "victim-of-project-step", "keep me");
    for (const char* list :
         {"D\t../victim-of-project-step\n", "D\t/etc/passwd\n", "R\t../x.staged\tdat/data.bin\n",
          "R\tdat/x\tdat/data.bin\n", "X\tdat/data.bin\n"}) {
        {
            sqlite_db db(cc(), std::nullopt);
            db.prepare("INSERT OR REPLACE INTO config VALUES ('pending_step', ?1)")
                .bind(1, std::string(list))
                .run();
        }
        sqlite_db db(cc(), std::nullopt);
        EXPECT_THROW(finish_interrupted_step(db, dir.path()), db_error) << list;
    }
    EXPECT_EQ(get(dir.path().parent_path() / "victim-of-project-step"), "keep me");
    EXPECT_EQ(get(frames()), "old frames");
    fs::remove(dir.path().parent_path() / "victim-of-project-step");
}

}  // namespace
}  // namespace pixora
