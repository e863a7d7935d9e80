/*
 * Tests decoding show files and importing them into a project's frame file. show_file checks the
 * 14-byte header against the byte count. It decodes picture k, counted from 1, row by row, with
 * each colour byte doubled mod 256. show_import keeps one file open across calls. import_range
 * clips the range, stretches each picture over the project grid into the layer the target's mode
 * picks, reports each stored picture to an optional callback and refreshes the view once per call;
 * frames stored before a failure stay counted and committed.
 */
#include "sources/show_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "editing/workspace.h"

#include "frames/frame_check.h"
#include "frames/frame_error.h"
#include "source_fixture.h"
#include "sources/show_import.h"
#include "sources/source_error.h"
#include "sources/workspace_target.h"
#include "support/file_size_limit.h"
#include "support/throws.h"

namespace pixora {
namespace {

using bytes = std::vector<std::uint8_t>;
using c4 = color_list_class;

// A show file: header with N, R, C (big-endian) and junk in the unused
// bytes, followed by the given picture bytes.
bytes show_bytes(int n, int rows, int cols, const bytes& pictures) {
    // N, rows and columns each take two bytes, high byte first, in bytes 2 to 7; the two leading
    // bytes are written as given, and the last six are filler the decoder must ignore.
    const std::uint8_t head[14] = {0xAB,
                                   0xCD,
                                   std::uint8_t(n >> 8),
                                   std::uint8_t(n),
                                   std::uint8_t(rows >> 8),
                                   std::uint8_t(rows),
                                   std::uint8_t(cols >> 8),
                                   std::uint8_t(cols),
                                   1,
                                   2,
                                   3,
                                   4,
                                   5,
                                   6};
    bytes out(sizeof head + pictures.size());
    std::copy(std::begin(head), std::end(head), out.begin());
    std::copy(pictures.begin(), pictures.end(), out.begin() + sizeof head);
    return out;
}

// The two-picture example: 1 row of 2 pixels each.
const bytes kExample = show_bytes(2, 1, 2, {10, 20, 30, 127, 0, 0, 0, 0, 0, 5, 5, 5});

QRgb rgb(int r, int g, int b) {
    return qRgb(r, g, b);
}

void write_file(const std::filesystem::path& file, const bytes& data) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

TEST(ShowFile, DecodesDoubledColoursRowByRow) {
    const show_file show(kExample, "example");
    EXPECT_EQ(show.pictures(), 2);
    const QImage p1 = show.picture(1);
    const QImage p2 = show.picture(2);
    ASSERT_EQ(p1.size(), QSize(2, 1));
    // Each source byte is doubled: 10, 20 and 30 become 20, 40 and 60, and 127 becomes 254.
    EXPECT_EQ(p1.pixel(0, 0), rgb(20, 40, 60));
    EXPECT_EQ(p1.pixel(1, 0), rgb(254, 0, 0));
    EXPECT_EQ(p2.pixel(0, 0), rgb(0, 0, 0));
    EXPECT_EQ(p2.pixel(1, 0), rgb(10, 10, 10));
    // Picture numbers start at 1, so 0, 3 and -1 lie outside this two-picture file and decode as
    // black.
    for (int outside : {0, 3, -1}) {
        EXPECT_EQ(show.picture(outside).pixel(1, 0), rgb(0, 0, 0)) << outside;
    }
    // Doubling wraps: 200 gives 400 - 256 = 144, 128 gives 0, and 255 gives 254.
    const QImage wrapped = decode_show_picture(bytes{200, 128, 255}, 1, 1);
    EXPECT_EQ(wrapped.pixel(0, 0), rgb(144, 0, 254)) << "2 b mod 256";
    // Two rows of two: row 0 comes first, each row from the left.
    const QImage grid = decode_show_picture(bytes{1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0}, 2, 2);
    // Red bytes 1, 2, 3 and 4 land at (0,0), (1,0), (0,1) and (1,1), so (1,0) holds 2 x 2 and
    // (0,1) holds 2 x 3.
    EXPECT_EQ(grid.pixel(1, 0), rgb(4, 0, 0));
    EXPECT_EQ(grid.pixel(0, 1), rgb(6, 0, 0));
}

TEST(ShowFile, DamagedHeadersAreRefusedWithAReason) {
    struct Case {
        const char* what;
        bytes data;
        const char* message;
    };
    const bytes kPixel = {1, 2, 3};
    // 5000 rows and 4096 x 2048 pixels exceed the import limit, while the 4096 x 1024 of the last
    // case gets past it to the length check; one byte short means 2 pictures x 2 pixels x 3 bytes
    // = 12 needed but 11 given.
    const Case cases[] = {
        {"empty file", {}, "too short for the 14-byte header"},
        {"cut header", bytes(kExample.begin(), kExample.begin() + 13), "13 bytes long"},
        {"no pictures", show_bytes(0, 1, 1, kPixel), "holds no pictures"},
        {"no rows", show_bytes(1, 0, 1, kPixel), "pictures of 1 x 0 pixels"},
        {"no columns", show_bytes(1, 1, 0, kPixel), "pictures of 0 x 1 pixels"},
        {"too tall", show_bytes(1, 5000, 1, kPixel), "larger than Pixora imports"},
        {"too many pixels", show_bytes(1, 4096, 2048, kPixel), "larger than Pixora imports"},
        {"one byte short", show_bytes(2, 1, 2, bytes(11, 0)),
         "promises 2 pictures of 2 x 1 pixels (12 bytes) but holds only 11"},
        {"huge promise", show_bytes(65535, 4096, 1024, kPixel), "but holds only 3 bytes"},
    };
    // Every message must also carry the name that was given to show_file.
    for (const Case& t : cases) {
        EXPECT_TRUE(test::throws<source_error>(
            [&] { show_file show(t.data, "x.qk"); },
            ::testing::AllOf(::testing::HasSubstr(t.message), ::testing::HasSubstr("x.qk"))))
            << t.what;
    }
    bytes longer = kExample;
    longer.push_back(9);
    EXPECT_EQ(show_file(longer, "longer").pictures(), 2) << "trailing bytes are ignored";
}

TEST(ShowFile, ReadsPicturesFromDisk) {
    test::temp_dir dir;
    write_file(dir / "a.tol", kExample);
    const show_file show(dir / "a.tol");
    EXPECT_EQ(show.picture(2).pixel(1, 0), rgb(10, 10, 10));
    write_file(dir / "cut.qk", bytes(kExample.begin(), kExample.end() - 1));
    EXPECT_THROW(show_file(dir / "cut.qk"), source_error);
    EXPECT_THROW(show_file(dir / "missing.qk"), std::runtime_error);
}

// Writes the bytes to show.qk in a fresh folder and opens that file in an import aimed at a 2 x 4
// project.
class ShowImport : public ::testing::Test {
  protected:
    void open(const bytes& data) {
        write_file(dir / "show.qk", data);
        import.open(dir / "show.qk");
    }
    test::temp_dir dir;
    test::source_project p{2, 4};
    show_import import;
};

TEST_F(ShowImport, StretchesEachPictureOverTheGridInTheColourLayer) {
    // Picture 1 is uniform, picture 2 dark on the left and light on the right.
    open(show_bytes(2, 1, 2, {10, 20, 30, 10, 20, 30, 0, 0, 0, 100, 100, 100}));
    EXPECT_EQ(import.import_range(1, 2, p.target(0)), 2);
    EXPECT_EQ(p.counters, (frame_counters{2, 0, 0, 2}));
    EXPECT_EQ(p.view.label, "TotalFrames:2");
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(p.cell(0, r, c), (c4{20, 40, 60, 0})) << r << "," << c;
            const c4 cell = p.cell(1, r, c);
            EXPECT_TRUE(cell.R == cell.G && cell.G == cell.B && cell.R <= 200 && cell.W == 0);
        }
        EXPECT_LT(p.cell(1, r, 0).R, p.cell(1, r, 3).R) << "not mirrored or transposed";
        EXPECT_LE(p.cell(1, r, 1).R, p.cell(1, r, 2).R);
    }
}

TEST_F(ShowImport, WhiteLayerTakesGreyLevelsOnly) {
    // Picture 1 is grey 5 everywhere, doubled to W 10; picture 2 has G 6 against R and B of 5, so
    // it is coloured and its W is 0.
    open(show_bytes(2, 2, 2, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,  //
                              5, 6, 5, 5, 6, 5, 5, 6, 5, 5, 6, 5}));
    // Picture 1 merges into this existing frame and keeps its colour bytes; picture 2 is appended
    // as frame 1, so the white count and the total both reach 2.
    p.write_frames(1, {1, 2, 3, 4});
    p.counters = {1, 0, 0, 1};
    EXPECT_EQ(import.import_range(1, 2, p.target(1)), 2);
    EXPECT_EQ(p.counters, (frame_counters{1, 2, 0, 2}));
    EXPECT_EQ(p.cell(0, 1, 3), (c4{1, 2, 3, 10})) << "merged: the colour bytes stay";
    EXPECT_EQ(p.cell(1, 0, 0), (c4{0, 0, 0, 0})) << "appended; a coloured pixel gives W 0";
}

TEST_F(ShowImport, RangeIsCutToThePicturesTheFileHolds) {
    struct Case {
        int first;
        int last;
        int stored;
        std::vector<int> heard;
    };
    // The range is clipped to pictures 1..3: 0..4 stores all three and -5..1 stores only picture
    // 1, while 3..2 and 4..9 store none.
    const Case cases[] = {
        {1, 3, 3, {1, 2, 3}}, {2, 2, 1, {2}}, {0, 4, 3, {1, 2, 3}},
        {3, 2, 0, {}},        {4, 9, 0, {}},  {-5, 1, 1, {1}},
    };
    open(show_bytes(3, 1, 1, {1, 1, 1, 2, 2, 2, 3, 3, 3}));
    for (const Case& t : cases) {
        test::source_project q(2, 4);
        std::vector<int> heard;
        EXPECT_EQ(
            import.import_range(t.first, t.last, q.target(0), [&](int k) { heard.push_back(k); }),
            t.stored)
            << t.first << ".." << t.last;
        EXPECT_EQ(heard, t.heard);
        EXPECT_EQ(q.counters.z_TotalFrames, t.stored);
        EXPECT_EQ(q.frames_in_file(), std::uint64_t(t.stored));
        EXPECT_EQ(q.view.refreshes, 1) << "the timeline is refreshed even for an empty range";
        if (t.stored > 0) {
            // Picture k's bytes are k, k, k, which double to R = 2k, so the first stored frame
            // shows which picture came first.
            EXPECT_EQ(q.cell(0, 0, 0).R, 2 * t.heard.front());
        }
    }
    EXPECT_TRUE(import.is_open()) << "the file stays loaded for another range";
    import.close();
    EXPECT_EQ(import.import_range(1, 3, p.target(0)), 0);
    EXPECT_FALSE(p.has_frame_file());
}

TEST_F(ShowImport, AnInterruptedImportKeepsTheFramesAlreadyStored) {
    open(show_bytes(3, 1, 1, {1, 1, 1, 2, 2, 2, 3, 3, 3}));
    // The callback throws at picture 2 and two frames are still stored, so the callback runs after
    // its picture has been stored.
    const auto stop_after_two = [](int k) {
        if (k == 2) {
            throw std::runtime_error("stopped");
        }
    };
    EXPECT_THROW(import.import_range(1, 3, p.target(0), stop_after_two), std::runtime_error);
    EXPECT_EQ(p.counters, (frame_counters{2, 0, 0, 2}));
    EXPECT_EQ(p.committed(), p.counters) << "what was stored is committed";
    EXPECT_EQ(p.view.refreshes, 1);
}

// A full disk part-way through a frame: the frames stored before it stay,
// counted and committed; the part of the frame that failed is cut off.
TEST_F(ShowImport, AFullDiskCutsOffWhatWasNotCounted) {
    open(show_bytes(3, 1, 1, {1, 1, 1, 2, 2, 2, 3, 3, 3}));
    const std::uint64_t frame = p.grid().frame_bytes();
    {
        // The frame file may grow to only two and a half frames, so the write of the third frame
        // fails part-way.
        const test::file_size_limit disk(2 * frame + frame / 2);
        EXPECT_THROW(import.import_range(1, 3, p.target(0)), frame_error);
    }
    // The half-written third frame has been cut off, leaving exactly two whole frames.
    EXPECT_EQ(std::filesystem::file_size(frame_file_path(p.folder())), 2 * frame);
    EXPECT_EQ(p.counters, (frame_counters{2, 0, 0, 2}));
    // The full disk may have refused the counters too; the next opening
    // counts the two frames either way.
    frame_counters reopened = p.committed();
    // Recounts, from the frame file, what the database may lack.
    check_frames_on_open(p.store(), reopened);
    EXPECT_EQ(reopened.z_TotalFrames, 2);
}

// Once the project the import started in is closed, nothing more is stored.
TEST_F(ShowImport, AProjectClosedDuringTheImportStopsIt) {
    open(show_bytes(3, 1, 1, {1, 1, 1, 2, 2, 2, 3, 3, 3}));
    // The callback marks the project closed once picture 1 is stored, so the import stops before
    // picture 2 with a source_error.
    EXPECT_THROW(import.import_range(1, 3, p.target(0), [&](int) { p.open = false; }),
                 source_error);
    EXPECT_EQ(p.frames_in_file(), 1u);
    EXPECT_EQ(p.committed(), frame_counters{}) << "another project's counters are not touched";
}

// Without a project (a failed open left none) a source has nowhere to
// store: it refuses, and no frame file appears in the working folder.
TEST_F(ShowImport, WithoutAProjectNothingIsWrittenAnywhere) {
    open(show_bytes(1, 1, 1, {1, 1, 1}));
    const std::filesystem::path home = std::filesystem::current_path();
    // Running from the temporary folder makes any file written relative to the working folder land
    // where the final check can see it.
    std::filesystem::current_path(dir.path());
    frame_target none = p.target(0);
    none.project_folder.clear();
    EXPECT_THROW(import.import_range(1, 1, none), source_error);
    workspace closed;
    EXPECT_THROW(frame_target_for(closed, 0), source_error);
    std::filesystem::current_path(home);
    EXPECT_FALSE(std::filesystem::exists(dir / "dat"));
}

TEST_F(ShowImport, PreviewScalesToThePreviewImage) {
    open(kExample);
    // Picture 1's two pixels stretch over the 300 x 300 preview: the left half shows the first
    // pixel's colour and the right half the second's.
    const QImage preview = import.preview(1);
    EXPECT_EQ(preview.size(), QSize(300, 300));
    EXPECT_EQ(preview.pixel(0, 150), rgb(20, 40, 60));
    EXPECT_EQ(preview.pixel(299, 150), rgb(254, 0, 0));
    EXPECT_EQ(import.preview(3).pixel(10, 10), rgb(0, 0, 0));
}

}  // namespace
}  // namespace pixora
