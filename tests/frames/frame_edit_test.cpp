/*
 * Tests deletframes and HY_Multiple, which rewrite a project's frame file and store the new
 * counters in the database along with the frames. Each test starts from 10 frames on a 2 by 3
 * grid. stored() lists, for each frame now in the file, the original frame it came from, with -1
 * for a black frame. A position at the old end of the show moves to the new end, while one inside
 * stays put. An edit that fails or is cancelled leaves the file, the counters and the earlier undo
 * as they were, with no .staged file.
 */
#include "frames/frame_edit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <vector>

#include "frame_fixture.h"
#include "frames/frame_error.h"
#include "frames/frame_paths.h"
#include "frames/frame_undo.h"
#include "support/allocated_space.h"
#include "support/file_size_limit.h"
#include "support/throws.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;
using ids = std::vector<std::int64_t>;

// Half-open: range(1, 10) gives frames 1 through 9.
ids range(std::int64_t from, std::int64_t to) {  // from .. to - 1
    ids out;
    for (std::int64_t k = from; k < to; ++k) {
        out.push_back(k);
    }
    return out;
}

class FrameEdit : public ::testing::Test {
  protected:
    void SetUp() override { test::write_frames(p.folder(), grid, 10); }
    ids stored() { return p.ids(); }
    std::vector<std::uint8_t> file() { return test::file_bytes(p.frames()); }
    bool backup_exists() { return fs::exists(p.backup()); }
    frame_counters committed() { return read_frame_counters(p.db()); }
    // No file of an unfinished step is left in the frame folder.
    bool no_staged_files() {
        for (const auto& e : fs::directory_iterator(frame_dir(p.folder()))) {
            if (e.path().extension() == ".staged") {
                return false;
            }
        }
        return true;
    }

    const frame_grid grid{2, 3};
    test::frame_project p{grid};
};

TEST_F(FrameEdit, DeleteKeepsTheFramesOutsideTheRange) {
    struct Case {
        std::int64_t first, last;
        ids want;
    };
    // first and last are 0-based and inclusive, and values outside the show are clamped: 8..100
    // removes frames 8 and 9, -5..1 removes frames 0 and 1, and 5..4 or -9..-1 remove nothing.
    const Case cases[] = {
        {2, 4, {0, 1, 5, 6, 7, 8, 9}},  // 3..5 in the dialog's 1-based numbers
        {0, 0, range(1, 10)},          {9, 9, range(0, 9)},
        {8, 100, range(0, 8)},  // a range past the end stops at the end
        {-5, 1, range(2, 10)},         {0, 9, {}},
        {5, 4, range(0, 10)},  // first > last deletes nothing
        {-9, -1, range(0, 10)},
    };
    for (const Case& t : cases) {
        test::write_frames(p.folder(), grid, 10);
        frame_counters c{10, 10, 10, 10};
        ASSERT_EQ(deletframes(p.store(), c, t.first, t.last), frame_edit_status::done);
        EXPECT_EQ(stored(), t.want) << t.first << ".." << t.last;
        const auto n = std::int64_t(t.want.size());
        // All four counters sat at the old end of 10, so each moves to the new total n.
        EXPECT_EQ(c, (frame_counters{n, n, n, n})) << t.first << ".." << t.last;
        EXPECT_EQ(committed(), c) << "the counters land with the frames";
        // frame_ids reads the file itself and must agree with stored().
        EXPECT_EQ(test::frame_ids(p.folder(), grid), t.want);
        EXPECT_TRUE(no_staged_files());
    }
}

TEST_F(FrameEdit, MultiplyRepeatsEveryFrameOfTheRange) {
    struct Case {
        std::int64_t s, e, m;  // 1-based, as the dialog gives them
        ids want;
    };
    // In each case every frame in s..e is followed by m copies of itself. With 2..3 and m = 2,
    // frames 1 and 2 appear three times each and 5 frames become 9. An m of 0 changes nothing, an
    // end past 5 stops at frame 4, and a start of 0 acts as 1.
    const Case cases[] = {
        {2, 3, 2, {0, 1, 1, 1, 2, 2, 2, 3, 4}},
        {3, 2, 2, range(0, 5)},  // start beyond end: nothing repeated
        {1, 5, 0, range(0, 5)},
        {5, 99, 1, {0, 1, 2, 3, 4, 4}},
        {0, 1, 1, {0, 0, 1, 2, 3, 4}},
    };
    for (const Case& t : cases) {
        test::write_frames(p.folder(), grid, 5);
        frame_counters c{5, 3, 0, 5};
        ASSERT_EQ(HY_Multiple(p.store(), c, t.s, t.e, t.m), frame_edit_status::done);
        EXPECT_EQ(stored(), t.want) << t.s << ".." << t.e << " x" << t.m;
        // The RGB position was at the end and stays there; the others stay put.
        const auto n = std::int64_t(t.want.size());
        // Only the RGB position sat at the end (5), so it moves to n; W at 3 and Y at 0 stay.
        EXPECT_EQ(c, (frame_counters{n, 3, 0, n}));
        EXPECT_EQ(committed(), c);
    }
}

TEST_F(FrameEdit, MultiplyBeyondOneBufferOfCopies) {
    const frame_grid g(8, 8);  // 256-byte frames: 65 536 fill the copy buffer
    test::frame_project big(g);
    test::write_frames(big.folder(), g, 3);
    frame_counters c{3, 3, 3, 3};
    const std::int64_t m = 70'000;
    // s = e = 2 repeats frame 1 70 000 times, more than one buffer of copies, giving 70 003 frames
    // in which frame 1 appears m + 1 times.
    ASSERT_EQ(HY_Multiple(big.store(), c, 2, 2, m), frame_edit_status::done);
    EXPECT_EQ(c.z_TotalFrames, m + 3);
    const ids got = big.ids(3);
    ASSERT_EQ(got.size(), std::size_t(m + 3));
    EXPECT_EQ(got.front(), 0);
    EXPECT_EQ(got.back(), 2);
    EXPECT_EQ(std::count(got.begin(), got.end(), 1), m + 1);
    EXPECT_EQ(test::blocks_beyond_end(big.frames()), 0) << "room held for frames never written";
}

TEST_F(FrameEdit, OnlyCountedFramesAreKeptAndMissingOnesBecomeBlack) {
    // The total of 7 decides which frames count: deleting frame 0 keeps frames 1 to 6 and drops
    // frames 7 to 9 from the file.
    frame_counters c{0, 0, 0, 7};  // 10 frames in the file, 7 counted
    ASSERT_EQ(deletframes(p.store(), c, 0, 0), frame_edit_status::done);
    EXPECT_EQ(stored(), range(1, 7));

    c = {0, 0, 0, 8};  // now only 6 frames in the file
    // The total of 8 now exceeds the 6 frames left in the file, so the 7 frames kept end with two
    // black frames for the ones the file lacks.
    ASSERT_EQ(deletframes(p.store(), c, 0, 0), frame_edit_status::done);
    EXPECT_EQ(stored(), (ids{2, 3, 4, 5, 6, -1, -1}));
}

TEST_F(FrameEdit, WithoutAFrameFileNothingHappens) {
    fs::remove_all(frame_dir(p.folder()));
    frame_counters c{4, 4, 4, 4};
    // Both edits report no_frame_file, change no counter and do not create the frame folder.
    EXPECT_EQ(deletframes(p.store(), c, 0, 1), frame_edit_status::no_frame_file);
    EXPECT_EQ(HY_Multiple(p.store(), c, 1, 2, 3), frame_edit_status::no_frame_file);
    EXPECT_EQ(c, (frame_counters{4, 4, 4, 4}));
    EXPECT_FALSE(fs::exists(frame_dir(p.folder())));
}

// An edit that fails before it lands leaves everything as it was: frames,
// counters, and the undo of the edit before it.
TEST_F(FrameEdit, ACancelledEditLeavesTheFramesTheCountersAndTheEarlierUndo) {
    frame_counters c{10, 6, 2, 10};
    // The earlier delete leaves 9 frames, counters of {9, 6, 2, 9} and an undo record.
    ASSERT_EQ(deletframes(p.store(), c, 9, 9), frame_edit_status::done);  // the earlier edit
    const std::vector<std::uint8_t> before = file();
    const frame_counters counted = c;
    const auto undo = read_frame_undo(p.db());
    ASSERT_TRUE(undo.has_value());
    struct Case {
        const char* what;
        bool multiply;
        std::int64_t throw_after;  // frames written
    };
    const Case cases[] = {{"delete", false, 1}, {"multiply", true, 4}};
    for (const Case& t : cases) {
        // Throws once written reaches throw_after, so the delete stops after 1 frame and the
        // multiply after 4.
        const frame_progress cancel = [&](std::int64_t written, std::int64_t) {
            if (written >= t.throw_after) {
                throw std::runtime_error("cancelled");
            }
        };
        EXPECT_THROW(t.multiply ? HY_Multiple(p.store(), c, 1, 9, 3, cancel)
                                : deletframes(p.store(), c, 0, 0, cancel),
                     std::runtime_error)
            << t.what;
        EXPECT_EQ(file(), before) << t.what;
        EXPECT_EQ(c, counted) << t.what;
        EXPECT_EQ(committed(), counted) << t.what;
        EXPECT_EQ(read_frame_undo(p.db()), undo) << t.what;
        EXPECT_EQ(frame_undo_offered(p.store()), frame_edit_kind::delete_frames) << t.what;
        EXPECT_TRUE(no_staged_files()) << t.what;
    }
}

TEST_F(FrameEdit, AWriteErrorPartWayLeavesTheOldFrames) {
    const std::vector<std::uint8_t> before = file();
    frame_counters c{10, 10, 10, 10};
    {
        // The 288-byte limit lets the old 240 bytes stand but stops the 720 bytes of the 30 frames
        // that multiplying all 10 frames by 2 would write.
        const test::file_size_limit limit(12 * 24);  // the old 10 frames fit, 30 do not
        EXPECT_TRUE(test::throws<frame_error>([&] { HY_Multiple(p.store(), c, 1, 10, 2); },
                                              ::testing::HasSubstr("data.bin")));
    }
    EXPECT_EQ(file(), before);
    EXPECT_EQ(c, (frame_counters{10, 10, 10, 10}));
    EXPECT_FALSE(backup_exists());
    EXPECT_TRUE(no_staged_files());
}

TEST_F(FrameEdit, ImpossibleMultipliesAreRefusedBeforeTouchingTheFile) {
    const std::vector<std::uint8_t> before = file();
    frame_counters c{10, 10, 10, 10};
    const frame_grid huge(1000, 1000);  // 10 frames x 1 000 000 = 40 TB
    test::frame_project big(huge);
    // The big project's file holds one 4-byte frame, while the counters claim 10 frames of 4 000
    // 000 bytes each.
    test::write_frames(big.folder(), frame_grid(1, 1), 1);
    EXPECT_THROW(HY_Multiple(big.store(), c, 1, 10, 999'999), frame_error);
    EXPECT_THROW(HY_Multiple(p.store(), c, 1, 10, -1), frame_error);
    // A count so large that 10 frames times it overflows int64 is refused, just like the 40 TB
    // request and the negative count.
    EXPECT_THROW(HY_Multiple(p.store(), c, 1, 10, std::numeric_limits<std::int64_t>::max() - 1),
                 frame_error);
    EXPECT_EQ(file(), before);
    EXPECT_EQ(c, (frame_counters{10, 10, 10, 10}));
    EXPECT_FALSE(backup_exists());
}

}  // namespace
}  // namespace pixora
