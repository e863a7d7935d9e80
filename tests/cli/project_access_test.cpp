// The command line as a second program on a project: reading commands change
// no file, a writer is refused while another holds the project, and two
// writers started together leave one result and one clear refusal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "cli_project.h"
#include "project/project_lock.h"
#include "project/project_paths.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;
using test::cli;
using test::quoted;
using ::testing::HasSubstr;

class ProjectAccess : public test::cli_project {
  protected:
    std::map<std::string, fs::file_time_type> times() const {
        std::map<std::string, fs::file_time_type> out;
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            out[e.path().lexically_relative(folder).string()] = e.last_write_time();
        }
        return out;
    }
};

// info, tree, frames info, kv get, preview and export-dxf open the project
// read-only: no lock file, no journal, no undo state removed, no file
// written, whether or not another program holds the project.
TEST_F(ProjectAccess, ReadingCommandsChangeNoFile) {
    make_project();
    ASSERT_EQ(cli("effect " + project() + " --slot 1 --move right --count 3").status, 0);
    fs::remove(lock_file_for(cc));
    std::ofstream(undo_file(folder, 3)) << "left by a crashed run";
    const std::string out = (files / "out").string();
    const std::string readers[] = {
        "info " + project(),
        "info " + project() + " --json",
        "tree " + project(),
        "frames " + project() + " info",
        "kv get " + project() + " config port_n",
        "preview " + project() + " --frame 2 --out " + quoted(out + ".png"),
        "export-dxf " + project() + " " + quoted(out + ".dxf"),
    };
    const auto before = times();
    for (const auto& command : readers) {
        const auto r = cli(command);
        EXPECT_EQ(r.status, 0) << command << ": " << r.out;
        EXPECT_EQ(times(), before) << command;
    }
    const project_lock holder = project_lock::take(cc, "pixora", language::en);
    for (const auto& command : readers) {
        EXPECT_EQ(cli(command).status, 0) << command << " beside a writer";
    }
}

// Every writing command is refused while the project is held, with the
// holder named, and changes nothing.
TEST_F(ProjectAccess, AWriterIsRefusedWhileTheProjectIsHeld) {
    make_project();
    const std::string dxf = (files / "chain.dxf").string();
    std::ofstream(dxf) << "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n 10\n0\n 20\n0\n  1\np1\n"
                          "  0\nLINE\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n"
                          "  0\nCIRCLE\n 10\n1\n 20\n0\n 40\n0.5\n  0\nENDSEC\n  0\nEOF\n";
    const project_lock holder = project_lock::take(cc, "pixora", language::en);
    const auto before = test::snapshot_project(cc);
    const std::string writers[] = {
        "wire " + project() + " --pattern s-rows --corner lt --block 3,0,3,7",
        "module " + project() + " --size 2,2 --pattern s-rows --corner lt --at 4,4",
        "delete " + project() + " --block 0,0,0,3",
        "import-dxf " + project() + " " + quoted(dxf),
        "effect " + project() + " --slot 1 --move right --count 1",
        "sd-out " + project() + " " + quoted((files / "sd" / "show.bin").string()),
        "new " + project() + " --rows 2 --cols 2 --model QK-SD-1 --ic WS2811/2812 --replace",
        "kv set " + project() + " config program_depict changed",
    };
    for (const auto& command : writers) {
        const auto r = cli(command);
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_THAT(r.out, HasSubstr("pixora (pid " + std::to_string(::getpid()))) << command;
        EXPECT_EQ(test::snapshot_project(cc), before) << command;
    }
}

// Two wire commands started at the same moment on the same project: the
// project ends with both results (one after the other) or with one result
// and the other command refused, never with lamps of both on one address.
TEST_F(ProjectAccess, TwoWritersStartedTogetherLeaveOneResultAndOneRefusal) {
    ASSERT_EQ(
        cli("new " + project() + " --rows 100 --cols 200 --model QK-SD-8 --ic WS2811/2812").status,
        0);
    keep();
    const std::string upper =
        "wire " + project() + " --pattern s-rows --corner lt --block 0,0,49,199";
    const std::string lower =
        "wire " + project() + " --pattern s-rows --corner lt --block 50,0,99,199";
    std::map<std::string, test::project_snapshot> results;
    for (const auto& [name, sequence] :
         {std::pair{"upper", std::vector{upper}}, std::pair{"lower", std::vector{lower}},
          std::pair{"upper, lower", std::vector{upper, lower}},
          std::pair{"lower, upper", std::vector{lower, upper}}}) {
        restore();
        for (const auto& command : sequence) {
            ASSERT_EQ(cli(command).status, 0);
        }
        results[name] = test::snapshot_project(cc);
    }
    int refusals = 0;
    for (int round = 0; round < 2; ++round) {
        restore();
        const std::string out = (files / "out").string();
        const std::string both = "(" + std::string(PIXORA_CLI) + " " + upper + " >" + out +
                                 "1 2>&1; echo $? >>" + out + "1) & (" + PIXORA_CLI + " " + lower +
                                 " >" + out + "2 2>&1; echo $? >>" + out + "2) & wait";
        ASSERT_EQ(std::system(both.c_str()), 0);
        const std::string first = test::file_text(out + "1");
        const std::string second = test::file_text(out + "2");
        const bool first_ok = first.ends_with("0\n");
        const bool second_ok = second.ends_with("0\n");
        const auto now = test::snapshot_project(cc);
        if (first_ok && second_ok) {
            EXPECT_TRUE(now == results["upper, lower"] || now == results["lower, upper"]);
            continue;
        }
        ++refusals;
        ASSERT_NE(first_ok, second_ok) << first << second;
        const std::string& refused = first_ok ? second : first;
        EXPECT_THAT(refused, HasSubstr("pixora-cli wire (pid "));
        EXPECT_EQ(now, results[first_ok ? "upper" : "lower"]);
    }
    RecordProperty("refusals", refusals);
}

// The colour effect makes frames from its own picture: the grid file is the
// same byte for byte, the first lamp keeps its magenta mark.
TEST_F(ProjectAccess, TheColourEffectLeavesTheGridFileAsItWas) {
    ASSERT_EQ(
        cli("new " + project() + " --rows 2 --cols 8 --model QK-SD-4 --ic WS2811/2812").status, 0);
    ASSERT_EQ(cli("wire " + project() + " --pattern s-rows --corner lt --block 0,4,1,7").status, 0);
    const std::string grid = test::file_text(grid_file(folder));
    const auto r = cli("effect " + project() + " --levels 8 --slot 1 --move right --count 2");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("frames: rgb 2"));
    EXPECT_EQ(test::file_text(grid_file(folder)), grid);
}

}  // namespace
}  // namespace pixora
