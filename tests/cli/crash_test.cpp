// Every writing command of the layout, ended at each sync point, failed at
// each sync point, and killed at random times: the project is found exactly
// as before the command or exactly as after it, never between, and a command
// that reports an error has changed nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "cli_project.h"
#include "support/crash_runs.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;
using test::cli;
using test::quoted;

struct writing_command {
    const char* name;
    bool existing_project;  // false: the command makes the project
    std::string args;       // after "pixora-cli"; {P} is the project, {D} a drawing
};

void PrintTo(const writing_command& c, std::ostream* os) {
    *os << c.name;
}

class Crash : public test::cli_project, public ::testing::WithParamInterface<writing_command> {
  protected:
    void SetUp() override {
        const std::string dxf = (files / "chain.dxf").string();
        std::ofstream(dxf) << "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n 10\n0\n 20\n0\n  1\np1\n"
                              "  0\nLWPOLYLINE\n 10\n0\n 20\n0\n 10\n1\n 20\n0\n 10\n2\n 20\n0\n"
                              "  0\nCIRCLE\n 10\n1\n 20\n0\n 40\n0.5\n"
                              "  0\nCIRCLE\n 10\n2\n 20\n0\n 40\n0.5\n  0\nENDSEC\n  0\nEOF\n";
        command = std::string(PIXORA_CLI) + " " + GetParam().args;
        for (const auto& [mark, value] : {std::pair{std::string("{P}"), project()},
                                          std::pair{std::string("{D}"), quoted(dxf)}}) {
            for (auto at = command.find(mark); at != std::string::npos; at = command.find(mark)) {
                command.replace(at, mark.size(), value);
            }
        }
        if (GetParam().existing_project) {
            make_project();
            // Frames, so that the DXF import has frames to set aside.
            ASSERT_EQ(cli("effect " + project() + " --slot 1 --move right --count 2").status, 0);
        }
        fs::create_directories(folder.parent_path());
        if (fs::exists(folder)) {
            keep();
        }
    }

    void reset() {
        if (GetParam().existing_project) {
            restore();
        } else {
            fs::remove_all(folder);
        }
    }
    // The project as the next program to open it finds it; nullopt: none.
    std::optional<test::project_snapshot> now() const {
        if (!fs::exists(cc)) {
            EXPECT_FALSE(fs::exists(folder)) << "a half-made project folder";
            return std::nullopt;
        }
        return test::reopened_snapshot(cc);
    }

    std::string command;
};

TEST_P(Crash, TheProjectIsAlwaysBeforeOrAfterTheCommand) {
    reset();
    const auto before = now();
    const auto r = test::run_process(command);
    ASSERT_EQ(r.status, 0) << r.out;
    const auto after = now();
    ASSERT_NE(before, after);

    long long ended = 0;
    const long long points = test::crash_at_every_sync_point(
        command, [&] { reset(); },
        [&](const test::crash_run& run) {
            const auto found = now();
            EXPECT_TRUE(found == before || found == after) << "ended at sync point " << run.point;
            if (!run.ended) {
                EXPECT_EQ(run.exit_status, 0);
                EXPECT_TRUE(found == after);
            }
            ended += run.ended ? 1 : 0;
        });
    EXPECT_GT(points, 2);
    EXPECT_EQ(ended, points);

    int failures = 0;
    for (long long n = 1; n <= points; ++n) {
        reset();
        const auto failed =
            test::run_process("PIXORA_FAIL_AT_SYNC=" + std::to_string(n) + " " + command);
        const auto found = now();
        if (failed.status != 0) {
            ++failures;
            EXPECT_TRUE(found == before)
                << "an error at sync point " << n << " changed the project: " << failed.out;
        } else {
            EXPECT_TRUE(found == after) << "sync point " << n;
        }
    }
    EXPECT_GT(failures, 0);

    test::kill_at_random_times(
        command, 3, std::chrono::milliseconds(80), 14, [&] { reset(); },
        [&](const test::crash_run&) {
            const auto found = now();
            EXPECT_TRUE(found == before || found == after);
        });
}

INSTANTIATE_TEST_SUITE_P(
    LayoutWriters, Crash,
    ::testing::Values(
        writing_command{"new", false, "new {P} --rows 3 --cols 4 --model QK-SD-2 --ic WS2811/2812"},
        writing_command{"new_replace", true,
                        "new {P} --rows 3 --cols 4 --model QK-SD-2 --ic WS2811/2812 --replace"},
        writing_command{"wire", true, "wire {P} --pattern z-cols --corner rb --block 3,2,5,6"},
        writing_command{"module", true,
                        "module {P} --size 2,3 --pattern s-rows --corner lt --at 3,3"},
        writing_command{"delete", true, "delete {P} --block 0,2,1,5"},
        writing_command{"import_dxf", true, "import-dxf {P} {D}"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pixora
