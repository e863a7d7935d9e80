// The show for other players and live on the network through pixora-cli:
// output settings kept in the project, FSEQ export and streaming.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_show_project.h"
#include "output/dmx_receiver.h"
#include "output/fseq_reader.h"
#include "support/project_snapshot.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;
using test::quoted;

// Copies the string returned by test::file_text into a byte vector, the form that test::read_fseq
// takes.
std::vector<std::uint8_t> file_bytes(const fs::path& p) {
    const std::string text = test::file_text(p);
    return {text.begin(), text.end()};
}

class CliNetwork : public test::cli_show_project {
  protected:
    // Every test starts from a 2 x 4 project that holds ten frames imported from pictures 5 to 14,
    // so frame k (counted from 1) carries picture k + 4.
    void SetUp() override {
        make_project(2, 4);
        const auto r = cli("import-show " + project() + " " + quoted(write_show(10, 5).string()));
        ASSERT_EQ(r.status, 0) << r.out;
    }
};

TEST_F(CliNetwork, SettingsAreStoredCheckedAndShown) {
    auto r = cli("net-settings " + project() +
                 " --protocol artnet --to 10.0.0.9,10.0.0.10 --universes 7 --priority 120");
    ASSERT_EQ(r.status, 0) << r.out;
    r = cli("net-settings " + project());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("protocol artnet\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("targets 10.0.0.9,10.0.0.10\n"), std::string::npos);
    EXPECT_NE(r.out.find("universes 7\n"), std::string::npos);
    EXPECT_NE(r.out.find("priority 120\n"), std::string::npos);
    // Bad values change nothing.
    const auto before = test::snapshot_project(cc());
    // Each bad value is tried on its own against the same snapshot, so a change to any stored
    // setting by any one of them shows up; 201 is refused where the 120 above was kept.
    for (const char* bad : {"--priority 201", "--universe-size 0", "--protocol dmx",
                            "--universes 70000", "--to \"a b\""}) {
        SCOPED_TRACE(bad);
        r = cli("net-settings " + project() + " " + bad);
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(test::snapshot_project(cc()), before);
    }
}

TEST_F(CliNetwork, ExportedSequenceHoldsEveryFrame) {
    const fs::path out = dir / "show.fseq";
    // Both passes write the same path, with the zstd file replacing the uncompressed one, and each
    // file is read back and checked in full.
    for (const char* compress : {"none", "zstd"}) {
        SCOPED_TRACE(compress);
        const auto r = cli("export-fseq " + project() + " " + quoted(out.string()) +
                           " --step-ms 40 --order GRB --compress " + compress);
        ASSERT_EQ(r.status, 0) << r.out;
        const auto f = test::read_fseq(file_bytes(out));
        EXPECT_EQ(f.step_ms, 40);
        ASSERT_EQ(f.frames, 10u);
        // 8 lamps of one port; the first lamp is cell (0, 0), grey.
        ASSERT_GE(f.channels, 24u);
        // first_cells reads byte 0 (red) or 1 (green) of cell (0, 0) in every frame of the
        // project's frame file, and the exported first lamp must hold these in GRB order.
        const auto reds = first_cells(0);
        const auto greens = first_cells(1);
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(f.frame_data[k][0], greens[k]);  // GRB: green first
            EXPECT_EQ(f.frame_data[k][1], reds[k]);
        }
    }
    // Once both exports have finished, no .partial file is left beside the output.
    EXPECT_FALSE(fs::exists(dir / "show.fseq.partial"));
    // Never renamed over a file of the project.
    const auto frames = test::file_text(frame_file_path(folder()));
    const auto r =
        cli("export-fseq " + project() + " " + quoted(frame_file_path(folder()).string()));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("is a file of the project"), std::string::npos) << r.out;
    EXPECT_EQ(test::file_text(frame_file_path(folder())), frames);
    // A step of 0 ms is refused.
    EXPECT_NE(cli("export-fseq " + project() + " " + quoted(out.string()) + " --step-ms 0").status,
              0);
}

TEST_F(CliNetwork, StreamPlaysTheFramesAndBlacksOut) {
    test::loopback_receiver receiver;
    const auto r = cli("stream " + project() + " --protocol e131 --to " + receiver.target() +
                       " --fps 100 --first 3 --last 8");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("controller 1: "), std::string::npos) << r.out;
    // Waits 50 ms so the loopback receiver has taken in the packets before they are read.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<int> firsts;
    for (const auto& d : receiver.received()) {
        const auto p = test::parse_e131(d.bytes);
        ASSERT_TRUE(p);
        if (p->universe == 1) {  // 512 pixels a port: the first universe holds cell (0, 0)
            firsts.push_back(p->data.at(0));
        }
    }
    const auto reds = first_cells(0);
    // Frames 3..8 (skipped ones aside), one blackout, three terminated packets.
    ASSERT_GE(firsts.size(), 5u);
    // --first 3 counts from 1, so the first packet carries frame 3, which is reds[2]; in the same
    // way frame 8 is reds[7].
    EXPECT_EQ(firsts.front(), reds[2]);
    // The fifth value from the end is frame 8, and after it come four zeros: the blackout and the
    // three terminated packets.
    EXPECT_EQ(firsts[firsts.size() - 5], reds[7]);
    EXPECT_EQ(std::vector<int>(firsts.end() - 4, firsts.end()), std::vector<int>(4, 0));
    // The project has ten frames, so --last 11 is out of range and refused.
    EXPECT_NE(cli("stream " + project() + " --to 127.0.0.1 --last 11").status, 0);
}

}  // namespace
}  // namespace pixora
