// The commands that change frames or write SD files, ended at every sync
// point and killed at random times: what the next opening finds is the
// state before the command or after it, never a mix.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cli_show_project.h"
#include "editing/workspace.h"
#include "support/crash_runs.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;
using test::quoted;

class CliCrash : public test::cli_show_project {
  protected:
    void SetUp() override {
        make_project(2, 300);  // two controllers: the SD output is a set of two files
        show = write_show(12, 1);
        ASSERT_EQ(cli("import-show " + project() + " " + quoted(show.string())).status, 0);
        fs::copy(folder(), dir / "pristine", fs::copy_options::recursive);
    }
    void reset() {
        fs::remove_all(folder());
        fs::copy(dir / "pristine", folder(), fs::copy_options::recursive);
    }
    // The project as the next opening finds it: a step cut short is
    // finished, the counters brought into agreement with the frame file.
    // The undo record names files by inode and time, which differ from run
    // to run; its edit and counters are kept.
    test::project_snapshot reopened() {
        workspace ws;
        ws.open_p(cc());
        test::project_snapshot s = test::snapshot_project(cc(), ws.project_db().db());
        std::string& rows = s["rows of config"];
        const auto at = rows.find("frames_undo=");
        if (at != std::string::npos) {
            std::size_t end = at;
            for (int field = 0; field < 5; ++field) {
                end = rows.find(' ', end + 1);
            }
            rows.erase(end, rows.find('\n', at) - end);
        }
        return s;
    }
    // Ends `args` at every sync point and at random times, each time after
    // `prepare`; `check` judges each outcome.
    void crash_everywhere(const std::string& args, const std::function<void()>& prepare,
                          const std::function<void()>& check) {
        const long long points = test::crash_at_every_sync_point(
            command(args), prepare, [&](const test::crash_run&) { check(); });
        EXPECT_GT(points, 0) << args;
        test::kill_at_random_times(command(args), 4, std::chrono::milliseconds(150), 15, prepare,
                                   [&](const test::crash_run&) { check(); });
    }

    fs::path show;
};

TEST_F(CliCrash, FrameEditsAndTheirUndoLandWholeOrNotAtAll) {
    struct Case {
        const char* edit;
        const char* before;  // run first, each time
    };
    const Case cases[] = {
        {"delete 3 9", nullptr}, {"multiply 2 4 3", nullptr}, {"undo", "delete 1 6"}};
    for (const Case& t : cases) {
        SCOPED_TRACE(t.edit);
        const auto prepare = [&] {
            reset();
            if (t.before) {
                ASSERT_EQ(cli("frames " + project() + " " + t.before).status, 0);
            }
        };
        prepare();
        const auto before = reopened();
        const std::string args = "frames " + project() + " " + t.edit;
        ASSERT_EQ(cli(args).status, 0);
        const auto after = reopened();
        ASSERT_NE(before, after);
        crash_everywhere(args, prepare, [&] {
            const auto now = reopened();
            EXPECT_TRUE(now == before || now == after);
        });
    }
}

// An import ended anywhere leaves the frames before it untouched, and after
// them the first frames of the import, whole and counted: nothing partial,
// nothing counted that is not there, nothing there that is not counted.
TEST_F(CliCrash, AnImportEndedAnywhereLeavesWholeCountedFrames) {
    const auto more = write_show(6, 40);
    const std::string args = "import-show " + project() + " " + quoted(more.string());
    reset();
    const std::vector<int> before = pictures();
    ASSERT_EQ(cli(args).status, 0);
    reopened();
    const std::vector<int> after = pictures();
    ASSERT_EQ(after.size(), before.size() + 6);
    crash_everywhere(
        args, [&] { reset(); },
        [&] {
            workspace ws;  // the next opening
            ws.open_p(cc());
            const std::vector<int> now = pictures();
            EXPECT_EQ(ws.counters().z_TotalFrames, std::int64_t(now.size()));
            EXPECT_EQ(fs::file_size(frame_file_path(folder())) % frame_bytes(), 0u);
            ASSERT_GE(now.size(), before.size());
            ASSERT_LE(now.size(), after.size());
            EXPECT_TRUE(std::equal(now.begin(), now.end(), after.begin()));
        });
}

// The data part of every SD file of the set, by file.
std::map<fs::path, std::string> set_data(const fs::path& base) {
    std::map<fs::path, std::string> data;
    if (fs::exists(base)) {
        for (const auto& e : fs::recursive_directory_iterator(base)) {
            if (e.is_regular_file()) {
                data[e.path().lexically_relative(base)] = test::file_text(e.path()).substr(512);
            }
        }
    }
    return data;
}

TEST_F(CliCrash, SdOutputLeavesTheOldSetOrTheNewOne) {
    const auto out = dir / "card" / "0.bin";
    const std::string write = "sd-out " + project() + " " + quoted(out.string());
    ASSERT_EQ(cli(write + " --max 255,255,255,255").status, 0);
    fs::remove_all(dir / "pristine");
    fs::copy(folder(), dir / "pristine", fs::copy_options::recursive);
    fs::copy(dir / "card", dir / "old-card", fs::copy_options::recursive);
    const auto before = set_data(dir / "card" / "0");
    const std::string args = write + " --max 10,10,10,10";
    ASSERT_EQ(cli(args).status, 0);
    const auto after = set_data(dir / "card" / "0");
    ASSERT_NE(before, after);
    ASSERT_EQ(before.size(), 2u);
    const auto frames = test::file_text(frame_file_path(folder()));
    const auto reset_card = [&] {
        fs::remove_all(dir / "card");
        fs::copy(dir / "old-card", dir / "card", fs::copy_options::recursive);
    };
    const long long points = test::crash_at_every_sync_point(
        command(args),
        [&] {
            reset();
            reset_card();
        },
        [&](const test::crash_run& r) {
            const auto now = set_data(dir / "card" / "0");
            EXPECT_TRUE(now == before || now == after) << "ended at sync point " << r.point;
            EXPECT_EQ(test::file_text(frame_file_path(folder())), frames);
        });
    EXPECT_GT(points, 0);
    test::kill_at_random_times(
        command(args), 4, std::chrono::milliseconds(150), 16,
        [&] {
            reset();
            reset_card();
        },
        [&](const test::crash_run&) {
            const auto now = set_data(dir / "card" / "0");
            EXPECT_TRUE(now == before || now == after);
        });
}

// Two writers on one project: an import beside a delete. The project's lock
// makes the second of them give up instead of splitting the frames between
// them.
TEST_F(CliCrash, AnImportBesideADeleteLosesNothing) {
    const auto many = write_show(200, 1);
    const std::string import = command("import-show " + project() + " " + quoted(many.string()));
    const std::string del = command("frames " + project() + " delete 1 2");
    const auto both = test::run_process("(" + import + " & " + del + "; wait) 2>&1");
    (void)both;
    workspace ws;
    ws.open_p(cc());
    const std::vector<int> now = pictures();
    EXPECT_EQ(ws.counters().z_TotalFrames, std::int64_t(now.size()));
    EXPECT_FALSE(ws.frames_on_open().anything()) << "the counters had to be mended";
    // Both in turn (210 frames), or the second refused (212 or 10).
    EXPECT_TRUE(now.size() == 210 || now.size() == 212 || now.size() == 10)
        << now.size() << " frames";
}

}  // namespace
}  // namespace pixora
