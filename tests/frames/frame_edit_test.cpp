#include "frames/frame_edit.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <vector>

#include "frame_fixture.h"
#include "frames/frame_error.h"
#include "frames/frame_paths.h"
#include "support/temp_dir.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;
using ids = std::vector<std::int64_t>;

ids range(std::int64_t from, std::int64_t to) {  // from .. to - 1
    ids out;
    for (std::int64_t k = from; k < to; ++k) {
        out.push_back(k);
    }
    return out;
}

class FrameEdit : public ::testing::Test {
  protected:
    void SetUp() override { test::write_frames(dir.path(), grid, 10); }
    ids stored() { return test::frame_ids(dir.path(), grid); }
    std::vector<std::uint8_t> file() { return test::file_bytes(frame_file_path(dir.path())); }
    bool backup_exists() { return fs::exists(frame_backup_path(dir.path())); }

    const frame_grid grid{2, 3};
    test::temp_dir dir;
};

TEST_F(FrameEdit, DeleteKeepsTheFramesOutsideTheRange) {
    struct Case {
        std::int64_t first, last;
        ids want;
    };
    const Case cases[] = {
        {2, 4, {0, 1, 5, 6, 7, 8, 9}},  // 3..5 in the dialog's 1-based numbers
        {0, 0, range(1, 10)},          {9, 9, range(0, 9)},
        {8, 100, range(0, 8)},  // a range past the end stops at the end
        {-5, 1, range(2, 10)},         {0, 9, {}},
        {5, 4, range(0, 10)},  // first > last deletes nothing
        {-9, -1, range(0, 10)},
    };
    for (const Case& t : cases) {
        test::write_frames(dir.path(), grid, 10);
        frame_counters c{10, 10, 10, 10};
        ASSERT_EQ(deletframes(dir.path(), grid, c, t.first, t.last), frame_edit_status::done);
        EXPECT_EQ(stored(), t.want) << t.first << ".." << t.last;
        const auto n = std::int64_t(t.want.size());
        EXPECT_EQ(c, (frame_counters{n, n, n, n})) << t.first << ".." << t.last;
        EXPECT_FALSE(backup_exists());
    }
}

TEST_F(FrameEdit, MultiplyRepeatsEveryFrameOfTheRange) {
    struct Case {
        std::int64_t s, e, m;  // 1-based, as the dialog gives them
        ids want;
    };
    const Case cases[] = {
        {2, 3, 2, {0, 1, 1, 1, 2, 2, 2, 3, 4}},
        {3, 2, 2, range(0, 5)},  // start beyond end: nothing repeated
        {1, 5, 0, range(0, 5)},
        {5, 99, 1, {0, 1, 2, 3, 4, 4}},
        {0, 1, 1, {0, 0, 1, 2, 3, 4}},
    };
    for (const Case& t : cases) {
        test::write_frames(dir.path(), grid, 5);
        frame_counters c{5, 3, 0, 5};
        ASSERT_EQ(HY_Multiple(dir.path(), grid, c, t.s, t.e, t.m), frame_edit_status::done);
        EXPECT_EQ(stored(), t.want) << t.s << ".." << t.e << " x" << t.m;
        // The write positions are not raised.
        EXPECT_EQ(c, (frame_counters{5, 3, 0, std::int64_t(t.want.size())}));
    }
}

TEST_F(FrameEdit, MultiplyBeyondOneBufferOfCopies) {
    const frame_grid g(8, 8);  // 256-byte frames: 65 536 fill the copy buffer
    test::write_frames(dir.path(), g, 3);
    frame_counters c{3, 3, 3, 3};
    const std::int64_t m = 70'000;
    ASSERT_EQ(HY_Multiple(dir.path(), g, c, 2, 2, m), frame_edit_status::done);
    EXPECT_EQ(c.z_TotalFrames, m + 3);
    const ids got = test::frame_ids(dir.path(), g, 3);
    ASSERT_EQ(got.size(), std::size_t(m + 3));
    EXPECT_EQ(got.front(), 0);
    EXPECT_EQ(got.back(), 2);
    EXPECT_EQ(std::count(got.begin(), got.end(), 1), m + 1);
}

TEST_F(FrameEdit, OnlyCountedFramesAreKeptAndMissingOnesBecomeBlack) {
    frame_counters c{0, 0, 0, 7};  // 10 frames in the file, 7 counted
    ASSERT_EQ(deletframes(dir.path(), grid, c, 0, 0), frame_edit_status::done);
    EXPECT_EQ(stored(), range(1, 7));

    c = {0, 0, 0, 8};  // now only 6 frames in the file
    ASSERT_EQ(deletframes(dir.path(), grid, c, 0, 0), frame_edit_status::done);
    EXPECT_EQ(stored(), (ids{2, 3, 4, 5, 6, -1, -1}));
}

TEST_F(FrameEdit, WithoutAFrameFileNothingHappens) {
    fs::remove_all(frame_dir(dir.path()));
    frame_counters c{4, 4, 4, 4};
    EXPECT_EQ(deletframes(dir.path(), grid, c, 0, 1), frame_edit_status::no_frame_file);
    EXPECT_EQ(HY_Multiple(dir.path(), grid, c, 1, 2, 3), frame_edit_status::no_frame_file);
    EXPECT_EQ(c, (frame_counters{4, 4, 4, 4}));
    EXPECT_FALSE(fs::exists(frame_dir(dir.path())));
}

TEST_F(FrameEdit, ACancelledEditPutsTheOldFramesBack) {
    struct Case {
        const char* what;
        bool multiply;
        std::int64_t throw_after;  // frames written
    };
    const Case cases[] = {{"delete", false, 1}, {"multiply", true, 4}};
    for (const Case& t : cases) {
        test::write_frames(dir.path(), grid, 10);
        const std::vector<std::uint8_t> before = file();
        frame_counters c{10, 6, 2, 10};
        const frame_progress cancel = [&](std::int64_t written, std::int64_t) {
            if (written >= t.throw_after) {
                throw std::runtime_error("cancelled");
            }
        };
        EXPECT_THROW(t.multiply ? HY_Multiple(dir.path(), grid, c, 1, 10, 3, cancel)
                                : deletframes(dir.path(), grid, c, 0, 0, cancel),
                     std::runtime_error)
            << t.what;
        EXPECT_EQ(file(), before) << t.what;
        EXPECT_EQ(c, (frame_counters{10, 6, 2, 10})) << t.what;
        EXPECT_FALSE(backup_exists()) << t.what;
    }
}

// Lowers the largest file this process may write, so that writing fails the
// way a full disk does; restores the limit and the signal on the way out.
class file_size_limit {
  public:
    explicit file_size_limit(rlim_t bytes) {
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lower = old_;
        lower.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~file_size_limit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }

  private:
    rlimit old_{};
    void (*old_handler_)(int);
};

TEST_F(FrameEdit, AWriteErrorPartWayPutsTheOldFramesBack) {
    const std::vector<std::uint8_t> before = file();
    frame_counters c{10, 10, 10, 10};
    {
        const file_size_limit limit(12 * 24);  // the old 10 frames fit, 30 do not
        try {
            HY_Multiple(dir.path(), grid, c, 1, 10, 2);
            ADD_FAILURE() << "the write error went unnoticed";
        } catch (const frame_error& e) {
            EXPECT_NE(std::string(e.what()).find("data.bin"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(file(), before);
    EXPECT_EQ(c, (frame_counters{10, 10, 10, 10}));
    EXPECT_FALSE(backup_exists());
}

TEST_F(FrameEdit, ImpossibleMultipliesAreRefusedBeforeTouchingTheFile) {
    const std::vector<std::uint8_t> before = file();
    frame_counters c{10, 10, 10, 10};
    const frame_grid big(1000, 1000);  // 10 frames x 1 000 000 = 40 TB
    EXPECT_THROW(HY_Multiple(dir.path(), big, c, 1, 10, 999'999), frame_error);
    EXPECT_THROW(HY_Multiple(dir.path(), grid, c, 1, 10, -1), frame_error);
    EXPECT_THROW(
        HY_Multiple(dir.path(), grid, c, 1, 10, std::numeric_limits<std::int64_t>::max() - 1),
        frame_error);
    EXPECT_EQ(file(), before);
    EXPECT_EQ(c, (frame_counters{10, 10, 10, 10}));
    EXPECT_FALSE(backup_exists());
}

TEST_F(FrameEdit, AnInterruptedEditIsRestoredAtOpening) {
    EXPECT_FALSE(restore_interrupted_frame_edit(dir.path()));
    const std::vector<std::uint8_t> before = file();
    // What a crash in the middle of an edit leaves: the old frames moved
    // aside and a partly written frame file.
    fs::rename(frame_file_path(dir.path()), frame_backup_path(dir.path()));
    test::write_frames(dir.path(), grid, 2);
    EXPECT_TRUE(restore_interrupted_frame_edit(dir.path()));
    EXPECT_EQ(file(), before);
    EXPECT_FALSE(backup_exists());
}

}  // namespace
}  // namespace pixora
