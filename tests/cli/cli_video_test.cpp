// `import-video`: a generated clip captured into a project between marks given
// in seconds, and the refusals of files and marks it cannot use.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "frames/file_handle.h"
#include "frames/frame_grid.h"
#include "frames/frame_io.h"
#include "frames/frame_paths.h"
#include "support/delivered_files.h"
#include "support/run_process.h"
#include "video/video_clips.h"

namespace pixora {
namespace {

// The project is made with this grid, and cell() uses kCols to find a cell's offset, so the
// project and the frame reads agree only while both take these constants.
constexpr int kRows = 4;
constexpr int kCols = 8;

// Each test gets a fresh temp directory and a project made there by the CLI's `new` command before
// the test body runs, so the project starts with no frames.
class CliVideo : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto r = test::run_process(run + "new " + test::quoted(cc.string()) + " --rows " +
                                         std::to_string(kRows) + " --cols " +
                                         std::to_string(kCols) + " --model QK-SD-1 --ic WS2801");
        // ASSERT stops the test here, so no import runs against a project that was never made.
        ASSERT_EQ(r.status, 0) << r.out;
    }
    // `extra` is appended to the command line as it stands, so callers start it with a space, as
    // in " --layer w".
    test::process_result import(const std::string& file, const std::string& extra = "") {
        return test::run_process(run + "import-video " + test::quoted(cc.string()) + " " +
                                 test::quoted(file) + extra);
    }
    // Red, green, blue of one cell of stored frame k.
    std::vector<int> cell(std::int64_t k, int r, int c) const {
        const frame_grid grid(kRows, kCols);
        // Frame k is read straight from the frame file in the project folder rather than through
        // the CLI, so it checks the pixels that were stored.
        const file_handle f(frame_file_path(cc.parent_path()), file_handle::mode::read);
        std::vector<std::uint8_t> frame(grid.frame_bytes());
        read_frame(f, grid, k, frame);
        // Cells are row-major at 4 bytes each, and only the first three are returned: cell (3, 7)
        // starts at byte (3*8+7)*4 = 124 and gives bytes 124 to 126.
        const std::size_t i = (std::size_t(r) * kCols + std::size_t(c)) * 4;
        return {frame[i], frame[i + 1], frame[i + 2]};
    }

    test::delivered_files files;
    test::temp_dir dir;
    const std::filesystem::path cc = dir / "clip" / "clip.cc";
    // Every command carries the same environment assignment before the CLI path.
    const std::string run = std::string("PIXORA_DB_KEY=40915283 ") + PIXORA_CLI + " ";
};

// Each channel may differ by up to 4 either way, so {250, 3, 0} against {255, 0, 0} fails on the
// red difference of 5.
bool near(const std::vector<int>& got, test::rgb_colour want) {
    const std::vector<int> w = {want.r, want.g, want.b};
    return std::equal(got.begin(), got.end(), w.begin(),
                      [](int a, int b) { return a - b <= 4 && b - a <= 4; });
}

TEST_F(CliVideo, ImportsTheWholeClipThenTheStretchBetweenMarks) {
    const auto clip = test::halves_clip(dir.path(), kCols, kRows).string();
    auto help = test::run_process(run + "import-video --help");
    EXPECT_NE(help.out.find("usage: pixora-cli import-video PROJECT.cc FILE"), std::string::npos)
        << help.out;
    // The whole file, its first picture included.
    auto r = import(clip);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("20 frames imported\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("frames: rgb 20, w 0, y 0, total 20"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("captured 20/20 pictures"), std::string::npos) << r.out;
    EXPECT_TRUE(near(cell(0, 0, 0), test::kFirstLeft));
    EXPECT_TRUE(near(cell(0, 3, kCols - 1), test::kFirstRight));
    // Frame 18 lies late enough in the clip that its left cell has the second colour.
    EXPECT_TRUE(near(cell(18, 0, 0), test::kSecondLeft));

    // 0.5 s to 1.5 s are slider positions 5 and 15: pictures 6..15, in the W layer.
    r = import(clip, " --start 0.5 --end 1.5 --layer w");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("10 frames imported\n"), std::string::npos) << r.out;
    // `info` reads the counters back from the saved project rather than from the import's own
    // output.
    r = test::run_process(run + "info " + test::quoted(cc.string()));
    // rgb stays 20 and total stays 20, not 30, so importing into the W layer does not touch the
    // RGB count, and the total is not the sum of the layers.
    EXPECT_NE(r.out.find("frames: rgb 20, w 10, y 0, total 20"), std::string::npos)
        << "the counters were saved with the project: " << r.out;
    EXPECT_TRUE(near(cell(0, 0, 0), test::kFirstLeft)) << "the W layer keeps the colours";
}

// An MPEG-TS clip with one key picture, marks inside it; a bare stream whose
// length nobody knows, counted without a total.
TEST_F(CliVideo, HardClipsAreCapturedWhole) {
    // Although the marks are given, all 50 pictures are imported.
    auto r = import(test::long_gop_ts(dir.path(), kCols, kRows).string(), " --start 2 --end 4");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("50 frames imported\n"), std::string::npos) << r.out;
    r = import(test::raw_h264(dir.path(), kCols, kRows).string());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("50 frames imported\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("captured 50 pictures"), std::string::npos) << r.out;
    // No "captured 50/" means that no total is printed for a stream of unknown length.
    EXPECT_EQ(r.out.find("captured 50/"), std::string::npos) << r.out;
}

TEST_F(CliVideo, AStillPictureGivesOneFrame) {
    const auto r = import(test::still_picture(dir.path(), kCols, kRows).string());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("frames: rgb 1, w 0, y 0, total 1"), std::string::npos) << r.out;
    EXPECT_TRUE(near(cell(0, 2, 5), test::kStillColour));
}

TEST_F(CliVideo, RefusalsGiveOneLineAndStoreNothing) {
    const auto clip = test::halves_clip(dir.path(), kCols, kRows).string();
    const auto still = test::still_picture(dir.path(), kCols, kRows).string();
    struct refusal {
        std::string file;
        std::string extra;
        int status;
        const char* says;
    };
    // Status 1 marks a file that cannot be read or is missing, and 2 marks a bad option or mark;
    // `says` is a substring the single output line must contain.
    const refusal cases[] = {
        {test::broken_video(dir.path()).string(), "", 1, "broken.mp4"},
        {(dir / "none.mp4").string(), "", 1, "none.mp4"},
        {clip, " --start 1.5 --end 0.5", 2, "END time > start time"},
        {clip, " --start -1", 2, "--start"},
        {clip, " --end soon", 2, "--end"},
        {clip, " --layer z", 2, "--layer"},
        {still, " --start 0", 2, "known duration"},
        {test::sound_only(dir.path()).string(), "", 1, "sound.m4a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + c.extra);
        const auto r = import(c.file, c.extra);
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        // Exactly one newline means the refusal is one line, with no further output.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
    const auto r = test::run_process(run + "info " + test::quoted(cc.string()));
    EXPECT_NE(r.out.find("frames: rgb 0, w 0, y 0, total 0"), std::string::npos) << r.out;
    // Even the refusals that came after a readable file is opened never create the frame file.
    EXPECT_FALSE(std::filesystem::exists(frame_file_path(cc.parent_path())));
}

}  // namespace
}  // namespace pixora
