/*
 * Runs a one-key `kv set` once to record the project before and after, then reruns it from the
 * template, ending it at every sync point and killing it at random times. After each run the
 * project must match one of those two snapshots.
 */
#include <gtest/gtest.h>

#include "project/project_database.h"
#include "support/crash_runs.h"
#include "support/delivered_files.h"
#include "support/project_snapshot.h"
#include "support/run_process.h"

namespace pixora {
namespace {

using test::quoted;

// The crash harness on the simplest writer: a key written in one transaction
// is either there or not, wherever the command is ended.
TEST(CrashHarness, AKeyWriteEndedAnywhereLeavesTheOldOrTheNewValue) {
    test::delivered_files files;
    const auto cc = files / "hall" / "hall.cc";
    std::filesystem::create_directories(cc.parent_path());
    // The harness calls this before each run, so every run starts from the template.
    const auto reset = [&] { project_database::copy_template_to(cc); };
    reset();
    const auto before = test::snapshot_project(cc);
    const std::string command =
        std::string(PIXORA_CLI) + " kv set " + quoted(cc.string()) + " config program_depict new";
    ASSERT_EQ(test::run_process(command).status, 0);
    const auto after = test::snapshot_project(cc);
    // Without a difference between the snapshots, every before-or-after check below would pass
    // trivially.
    ASSERT_NE(before, after);
    long long ended = 0;
    const long long points = test::crash_at_every_sync_point(command, reset, [&](auto r) {
        const auto now = test::snapshot_project(cc);
        EXPECT_TRUE(now == before || now == after) << "ended at sync point " << r.point;
        // A run that was not ended must have exited with status 0 and left the new value.
        EXPECT_TRUE(r.ended || now == after);
        EXPECT_TRUE(r.ended || r.exit_status == 0);
        ended += r.ended ? 1 : 0;
    });
    EXPECT_GE(points, 1);
    // Every sync point counted must have ended its run.
    EXPECT_EQ(ended, points);
    test::kill_at_random_times(command, 5, std::chrono::milliseconds(20), 7, reset, [&](auto) {
        const auto now = test::snapshot_project(cc);
        EXPECT_TRUE(now == before || now == after);
    });
}

}  // namespace
}  // namespace pixora
