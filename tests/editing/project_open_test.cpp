// Opening a project: one writer at a time, readers that change nothing, and
// damaged or foreign files refused by name in the interface language.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "editing/project_messages.h"
#include "layout/durable_io.h"
#include "layout/grid_file.h"
#include "project/project_paths.h"
#include "project/project_step.h"
#include "support/project_snapshot.h"
#include "support/throws.h"
#include "workspace_fixture.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;

class ProjectOpen : public test::workspace_fixture {
  protected:
    // A stored project with `lamps` lamps; closed again.
    fs::path stored(const std::string& name, int lamps = 6) {
        workspace ws;
        EXPECT_TRUE(create(ws, request(name, "QK-SD-4", 0, 512, 4, 5)).ok);
        wire(ws, lamps);
        ws.insert_tcontroller_list();
        return ws.p_save_filename();
    }

    // Every file of the folder with its time of last change.
    static std::map<std::string, fs::file_time_type> times(const fs::path& folder) {
        std::map<std::string, fs::file_time_type> out;
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            out[e.path().lexically_relative(folder).string()] = e.last_write_time();
        }
        return out;
    }
};

TEST_F(ProjectOpen, ASecondWriterIsRefusedByTheHoldersNameAndChangesNothing) {
    const fs::path cc = stored("busy");
    workspace holder;
    holder.open_p(cc);
    const auto before = test::snapshot_project(cc);
    workspace second;
    second.set_program("pixora-cli wire");
    EXPECT_TRUE(test::throws<project_busy>(
        [&] { second.open_p(cc); },
        AllOf(HasSubstr("pixora (pid " + std::to_string(::getpid())), HasSubstr(cc.string()))));
    EXPECT_FALSE(second.has_project());
    EXPECT_EQ(test::snapshot_project(cc), before);
    workspace reader;
    reader.open_p(cc, project_access::reading);
    EXPECT_TRUE(reader.read_only());
    EXPECT_EQ(reader.TController()[0]->get_port_reality_count(0), 6);
    holder.new_clear();
    second.open_p(cc);
    EXPECT_TRUE(second.has_project());
}

// A reader leaves every file as it was: no lock file, no journal, no undo
// state removed, no unfinished step completed; it reads that step's grid.
TEST_F(ProjectOpen, AReaderChangesNoFileAndReadsAnUnfinishedStep) {
    const fs::path cc = stored("reader", 3);
    const fs::path folder = cc.parent_path();
    const fs::path grid = grid_file(folder);
    {
        // What a writer that stopped right after storing a step leaves: the
        // new grid staged and the step's list in the database.
        workspace ws;
        ws.open_p(cc);
        wire(ws, 5);
        write_grid_file(grid.string() + kStagedSuffix, ws.grid().cells());
        ws.project_db()
            .db()
            .prepare("INSERT OR REPLACE INTO config VALUES ('pending_step', ?1)")
            .bind(1, std::string("R\ttcontroller_list/contorller_list.bin.staged\t"
                                 "tcontroller_list/contorller_list.bin\n"))
            .run();
    }
    std::ofstream(undo_file(folder, 7)) << "left by a crashed run";
    fs::remove(lock_file_for(cc));
    const auto before = times(folder);
    workspace reader;
    reader.open_p(cc, project_access::reading);
    EXPECT_EQ(reader.TController()[0]->get_port_reality_count(0), 5) << "the stored step";
    reader.exit_save();
    reader.new_clear();
    EXPECT_EQ(times(folder), before);
}

TEST_F(ProjectOpen, DamagedGridFilesAreRefusedByNameInTheInterfaceLanguage) {
    const fs::path cc = stored("damaged", 6);
    const fs::path grid = grid_file(cc.parent_path());
    const std::string good = test::file_text(grid);
    struct damage {
        const char* what;
        std::string bytes;
        const char* en;
        const char* cn;
    };
    std::string twice = good;
    std::copy_n(good.begin() + 64 + 48, 12,
                twice.begin() + 2 * 64 + 48);  // lamp 2 gets 1's address
    const damage cases[] = {
        {"cut short", good.substr(0, good.size() - 64), "bytes long, the grid needs 1280",
         "灯具网格文件"},
        {"one address twice", twice, "both have the address (1, 0, 1)", "的地址都是 (1, 0, 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(grid, std::ios::binary | std::ios::trunc) << c.bytes;
        for (const language l : {language::en, language::cn}) {
            workspace ws;
            ws.use_language(l);
            EXPECT_TRUE(test::throws<project_error>(
                [&] { ws.open_p(cc); },
                AllOf(HasSubstr(grid.string()), HasSubstr(l == language::en ? c.en : c.cn))));
            EXPECT_FALSE(ws.has_project());
        }
        EXPECT_EQ(test::file_text(grid), c.bytes) << "the file is left for the user to see";
    }
}

// Opening another project in the window: a file that cannot be opened
// leaves the user in the project they had, with the failure handed back.
TEST_F(ProjectOpen, ASwitchThatFailsReopensThePreviousProject) {
    const fs::path first = stored("first", 4);
    const fs::path second = stored("second", 2);
    workspace ws;
    ws.open_p(first);
    const auto to_second = ws.switch_project(second);
    EXPECT_TRUE(to_second.opened());
    EXPECT_EQ(ws.p_save_filename(), second);

    const auto to_missing = ws.switch_project(projects / "missing.cc");
    EXPECT_FALSE(to_missing.opened());
    EXPECT_TRUE(test::throws<project_error>([&] { std::rethrow_exception(to_missing.failure); },
                                            HasSubstr("missing.cc")));
    EXPECT_FALSE(to_missing.reopen_failure);
    EXPECT_EQ(ws.p_save_filename(), second);
    EXPECT_FALSE(ws.read_only());
    EXPECT_EQ(ws.TController()[0]->get_port_reality_count(0), 2);

    workspace fresh;  // nothing open before: nothing to go back to
    EXPECT_FALSE(fresh.switch_project(projects / "missing.cc").opened());
    EXPECT_FALSE(fresh.has_project());
}

TEST_F(ProjectOpen, FilesThatAreNoProjectAreRefusedByName) {
    const fs::path empty = projects / "empty.cc";
    std::ofstream(empty) << "";
    const fs::path junk = projects / "junk.cc";
    std::ofstream(junk) << std::string(4096, 'x');
    const struct {
        fs::path file;
        const char* says;
    } cases[] = {{empty, "is not a Pixora project database (it has no table config)"},
                 {junk, "Cannot open the project"},
                 {projects / "missing.cc", "There is no project file"}};
    for (const auto& c : cases) {
        workspace ws;
        ws.use_language(language::en);
        EXPECT_TRUE(test::throws<project_error>(
            [&] { ws.open_p(c.file); }, AllOf(HasSubstr(c.file.string()), HasSubstr(c.says))))
            << c.file;
        EXPECT_FALSE(ws.has_project());
    }
}

TEST_F(ProjectOpen, ANewProjectWhereAFileStandsIsRefusedAsAFile) {
    std::ofstream(projects / "hall") << "not a folder";
    for (const bool replace : {false, true}) {
        workspace ws;
        ws.use_language(language::en);
        auto req = request("hall");
        req.replace = replace;
        const auto r = create(ws, req);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.folder_exists);
        EXPECT_EQ(r.message,
                  fill(project_text::kFolderIsAFile, language::en, {(projects / "hall").string()}));
    }
    EXPECT_EQ(test::file_text(projects / "hall"), "not a folder");
}

// A new project that fails part-way (a full disk at any step) leaves nothing
// where the project would be, and the next attempt succeeds.
TEST_F(ProjectOpen, AFailedNewProjectLeavesNothingBehind) {
    const long long start = sync_points_passed();
    {
        workspace ws;
        ASSERT_TRUE(create(ws, request("probe")).ok);
    }
    const long long points = sync_points_passed() - start;
    ASSERT_GT(points, 0);
    for (long long n = 1; n <= points; ++n) {
        workspace ws;
        plan_sync_fault(sync_fault::fail, n);
        const auto r = create(ws, request("full"));
        plan_sync_fault(sync_fault::fail, 0);
        if (r.ok) {
            fs::remove_all(projects / "full");
            continue;
        }
        EXPECT_THAT(r.message, HasSubstr("injected")) << n;
        EXPECT_FALSE(ws.has_project());
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(projects.path())) {
            left.push_back(e.path().filename().string());
        }
        EXPECT_EQ(left, std::vector<std::string>{"probe"}) << "fault at sync point " << n;
    }
    workspace ws;
    EXPECT_TRUE(create(ws, request("full")).ok);
}

// A creation cut short by a crash leaves its hidden folder; the next
// creation of that name removes it when its maker has gone.
TEST_F(ProjectOpen, AnAbandonedCreationIsClearedByTheNext) {
    const fs::path gone = projects / ".hall.new-999999999";
    const fs::path alive = projects / (".hall.new-" + std::to_string(::getppid()));
    for (const auto& p : {gone, alive}) {
        fs::create_directories(p / "dat");
        std::ofstream(p / "hall.cc") << "half made";
    }
    workspace ws;
    ASSERT_TRUE(create(ws, request("hall")).ok);
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_TRUE(fs::exists(alive)) << "another program may still be making it";
}

}  // namespace
}  // namespace pixora
