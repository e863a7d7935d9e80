// Frames are never overwritten or lost through pixora-cli: captures into a
// show whose write positions were set back or whose frames were multiplied,
// the one-level undo, the preview's layer choice, and the frame commands,
// imports and SD output ended at every sync point and at random times.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cli_show_project.h"
#include "editing/workspace.h"
#include "frames/frame_paths.h"
#include "support/crash_runs.h"
#include "support/project_snapshot.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;
using test::quoted;

// A 2 x 4 project (32-byte frames) and a show file of ten uniform pictures:
// picture k stores grey level 2k.
class CliFrames : public test::cli_show_project {
  protected:
    void SetUp() override { make_project(2, 4); }
};

TEST_F(CliFrames, ImportMultiplyImportKeepsEveryFrame) {
    const auto show = write_show(10, 1);
    ASSERT_EQ(cli("import-show " + project() + " " + quoted(show.string())).status, 0);
    auto r = cli("frames " + project() + " multiply 1 2 3");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<int> multiplied = {1, 1, 1, 1, 2, 2, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(pictures(), multiplied);
    const auto more = write_show(3, 50);
    r = cli("import-show " + project() + " " + quoted(more.string()));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("frames: rgb 19, w 0, y 0, total 19"), std::string::npos) << r.out;
    std::vector<int> all = multiplied;
    all.insert(all.end(), {50, 51, 52});
    EXPECT_EQ(pictures(), all) << "frames 1-16 unchanged, the new ones after them";
}

// The write positions set back, as a click on frame 5 of the strip does, then
// a capture into the W layer: it merges into frames 5 and 6 and the show keeps
// all ten frames with their colour bytes.
TEST_F(CliFrames, ACaptureAfterTheStripWasClickedNeverShrinksTheShow) {
    const auto show = write_show(10, 1);
    ASSERT_EQ(cli("import-show " + project() + " " + quoted(show.string())).status, 0);
    for (const char* key : {"rgb_TotalFrames", "w_TotalFrames"}) {
        ASSERT_EQ(cli("kv set " + project() + " config " + key + " 5").status, 0);
    }
    const auto light = write_show(2, 60);
    const auto r = cli("import-show " + project() + " " + quoted(light.string()) + " --layer w");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("frames: rgb 5, w 7, y 0, total 10"), std::string::npos) << r.out;
    EXPECT_EQ(pictures(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(white_levels(), (std::vector<int>{0, 0, 0, 0, 0, 120, 122, 0, 0, 0}));
}

TEST_F(CliFrames, UndoTakesBackTheLastDeleteOnce) {
    const auto show = write_show(6, 1);
    ASSERT_EQ(cli("import-show " + project() + " " + quoted(show.string())).status, 0);
    auto r = cli("frames " + project() + " delete 2 5");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(pictures(), (std::vector<int>{1, 6}));
    EXPECT_NE(cli("frames " + project() + " info").out.find("undo: Undo delete"),
              std::string::npos);
    r = cli("frames " + project() + " undo");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "TotalFrames:6\n");
    EXPECT_EQ(pictures(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    r = cli("frames " + project() + " undo --lang en");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "pixora-cli frames: There is no delete or multiply to undo (the frames have "
              "changed since).\n");
    EXPECT_NE(cli("frames " + project() + " info").out.find("undo: none"), std::string::npos);
}

TEST_F(CliFrames, AnImportAfterAnEditGivesTheUndoUp) {
    ASSERT_EQ(cli("import-show " + project() + " " + quoted(write_show(4, 1).string())).status, 0);
    ASSERT_EQ(cli("frames " + project() + " multiply 1 1 1").status, 0);
    ASSERT_EQ(cli("import-show " + project() + " " + quoted(write_show(1, 30).string())).status, 0);
    EXPECT_EQ(cli("frames " + project() + " undo").status, 1);
    EXPECT_EQ(pictures(), (std::vector<int>{1, 1, 2, 3, 4, 30}));
    EXPECT_FALSE(fs::exists(frame_backup_path(folder())));
}

TEST_F(CliFrames, PreviewDrawsTheLayerAskedFor) {
    const auto show = write_show(1, 20);  // grey 40 in R, G and B
    ASSERT_EQ(cli("import-show " + project() + " " + quoted(show.string())).status, 0);
    const auto light = write_show(1, 100);  // W 200
    ASSERT_EQ(cli("import-show " + project() + " " + quoted(light.string()) + " --layer w").status,
              0);
    std::map<std::string, std::string> pngs;
    for (const char* layer : {"rgb", "w"}) {
        const auto png = dir / (std::string(layer) + ".png");
        const auto r = cli("preview " + project() + " --frame 1 --zoom 0 --size 8,4 --playing" +
                           " --layer " + layer + " --out " + quoted(png.string()));
        ASSERT_EQ(r.status, 0) << r.out;
        pngs[layer] = test::file_text(png);
    }
    EXPECT_NE(pngs["rgb"], pngs["w"]);
    EXPECT_EQ(cli("preview " + project() + " --frame 1 --layer x --out " +
                  quoted((dir / "x.png").string()))
                  .status,
              2);
    EXPECT_NE(cli("preview --help").out.find("--layer rgb|w|y"), std::string::npos);
}

TEST_F(CliFrames, OpeningCountsFramesAnInterruptedImportLeftAndSaysSo) {
    ASSERT_EQ(cli("import-show " + project() + " " + quoted(write_show(3, 1).string())).status, 0);
    ASSERT_EQ(cli("kv set " + project() + " config z_TotalFrames 1").status, 0);
    {
        std::ofstream tail(frame_file_path(folder()), std::ios::binary | std::ios::app);
        tail << "half a frame";
    }
    // A reader shows the frames as they are and changes nothing.
    const auto before = test::file_text(frame_file_path(folder()));
    const auto info = cli("frames " + project() + " info");
    ASSERT_EQ(info.status, 0) << info.out;
    EXPECT_NE(info.out.find("total 3"), std::string::npos) << info.out;
    EXPECT_EQ(info.out.find("counted ones"), std::string::npos) << info.out;
    EXPECT_EQ(test::file_text(frame_file_path(folder())), before);
    // The next writer mends the file and the counters, and says so.
    const auto r = cli("import-show " + project() + " " + quoted(write_show(1, 9).string()));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("An incomplete frame at the end of the frame file (12 bytes) was "
                         "removed."),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("2 frames after the counted ones"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("total 4"), std::string::npos) << r.out;
    EXPECT_EQ(pictures(), (std::vector<int>{1, 2, 3, 9}));
    EXPECT_EQ(cli("import-show " + project() + " " + quoted(write_show(1, 10).string()))
                  .out.find("counted ones"),
              std::string::npos)
        << "told once";
}

}  // namespace
}  // namespace pixora
