// One level of undo for the last delete or multiply, and the frame edits
// ending with an injected I/O error at each of their sync points.
#include "frames/frame_undo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frame_fixture.h"
#include "frames/frame_check.h"
#include "frames/frame_edit.h"
#include "frames/frame_io.h"
#include "layout/durable_io.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;
using ids = std::vector<std::int64_t>;

// What a user could see of the frames: both files and the stored counters.
struct frames_state {
    ids frames;
    std::optional<ids> backup;
    frame_counters counters;
    bool undo_offered = false;
    friend bool operator==(const frames_state&, const frames_state&) = default;
};

std::string describe(const frames_state& s) {
    std::string out = "frames";
    for (auto k : s.frames) {
        out += " " + std::to_string(k);
    }
    out += s.backup ? ", a backup of " + std::to_string(s.backup->size()) : ", no backup";
    const frame_counters& c = s.counters;
    return out + ", counters " + std::to_string(c.rgb_TotalFrames) + " " +
           std::to_string(c.w_TotalFrames) + " " + std::to_string(c.y_TotalFrames) + " " +
           std::to_string(c.z_TotalFrames) + (s.undo_offered ? ", undo" : "");
}

class FrameUndo : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }
    // Ten pattern frames, counted, with no edit to undo.
    void reset() {
        fs::remove_all(frame_dir(p.folder()));
        test::write_frames(p.folder(), grid, 10);
        erase_config_key(p.db(), kFrameUndoKey);
        counters = {10, 4, 0, 10};
        store_frame_counters(p.db(), counters);
    }
    frames_state state() {
        frames_state s;
        if (fs::exists(p.frames())) {
            s.frames = p.ids();
        }
        if (fs::exists(p.backup())) {
            s.backup = test::frame_ids_in(p.backup(), grid);
        }
        s.counters = read_frame_counters(p.db());
        s.undo_offered = frame_undo_offered(p.store()).has_value();
        return s;
    }
    // Writes frame k as another program would, a moment later: file times
    // are coarse, so the moment is made explicit. (The program's own captures
    // give the undo up when they start.)
    void write_over(std::int64_t k) {
        {
            const file_handle f = open_frame_file_for_writing(p.folder());
            write_frame(f, grid, k, test::frame_of(grid, 99));
        }
        fs::last_write_time(p.frames(), fs::last_write_time(p.frames()) + std::chrono::seconds(1));
    }

    const frame_grid grid{2, 3};
    test::frame_project p{grid};
    frame_counters counters;
};

TEST_F(FrameUndo, DeleteAndMultiplyAreTakenBackOnce) {
    struct Case {
        const char* what;
        std::function<frame_edit_status(const frame_store&, frame_counters&)> edit;
        frame_edit_kind kind;
    };
    const Case cases[] = {
        {"delete", [](const frame_store& s, frame_counters& c) { return deletframes(s, c, 2, 4); },
         frame_edit_kind::delete_frames},
        {"multiply",
         [](const frame_store& s, frame_counters& c) { return HY_Multiple(s, c, 1, 2, 3); },
         frame_edit_kind::multiply_frames},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        reset();
        const frames_state before = state();
        EXPECT_FALSE(before.undo_offered);
        ASSERT_EQ(t.edit(p.store(), counters), frame_edit_status::done);
        EXPECT_EQ(state().backup, before.frames) << "the old frames are kept";
        EXPECT_EQ(frame_undo_offered(p.store()), t.kind);
        ASSERT_TRUE(undo_frame_edit(p.store(), counters));
        EXPECT_EQ(counters, before.counters);
        EXPECT_EQ(state(), before) << describe(state());
        EXPECT_FALSE(undo_frame_edit(p.store(), counters)) << "one level only";
        EXPECT_EQ(state(), before);
    }
}

TEST_F(FrameUndo, OnlyTheLastEditIsUndone) {
    ASSERT_EQ(deletframes(p.store(), counters, 0, 0), frame_edit_status::done);
    const frames_state after_first = state();
    ASSERT_EQ(HY_Multiple(p.store(), counters, 1, 1, 1), frame_edit_status::done);
    ASSERT_TRUE(undo_frame_edit(p.store(), counters));
    const frames_state now = state();
    EXPECT_EQ(now.frames, after_first.frames);
    EXPECT_EQ(now.counters, after_first.counters);
    EXPECT_FALSE(now.undo_offered);
    EXPECT_FALSE(now.backup.has_value());
}

// Once the frames changed in another way, taking the edit back would throw
// that work away: the undo is no longer offered and changes nothing.
TEST_F(FrameUndo, NotOfferedOnceTheFramesChangedOtherwise) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a frame written over another", [&] { write_over(1); }},
        {"a frame appended",
         [&] {
             const file_handle f = open_frame_file_for_writing(p.folder());
             write_frame(f, grid, 6, test::frame_of(grid, 99));
         }},
        {"the frame file set aside for a new grid",
         [&] { fs::rename(p.frames(), frame_dir(p.folder()) / "data_3x3.bin"); }},
        {"the kept frames removed", [&] { fs::remove(p.backup()); }},
        {"the undo given up", [&] { forget_frame_undo(p.store()); }},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        reset();
        ASSERT_EQ(deletframes(p.store(), counters, 0, 3), frame_edit_status::done);
        ASSERT_TRUE(frame_undo_offered(p.store()));
        t.change();
        const frames_state changed = state();
        EXPECT_FALSE(changed.undo_offered);
        EXPECT_FALSE(undo_frame_edit(p.store(), counters));
        EXPECT_EQ(state(), changed);
    }
}

TEST_F(FrameUndo, GivingUpRemovesTheKeptFramesAndCostsNothingWithoutThem) {
    forget_frame_undo(p.store());  // nothing to give up
    ASSERT_EQ(deletframes(p.store(), counters, 0, 3), frame_edit_status::done);
    ASSERT_TRUE(fs::exists(p.backup()));
    forget_frame_undo(p.store());
    EXPECT_FALSE(fs::exists(p.backup()));
    EXPECT_FALSE(read_frame_undo(p.db()).has_value());
}

TEST_F(FrameUndo, CaptionsInEveryLanguage) {
    EXPECT_EQ(frame_undo_caption(frame_edit_kind::delete_frames, language::cn), "撤销删除");
    EXPECT_EQ(frame_undo_caption(frame_edit_kind::multiply_frames, language::en), "Undo multiply");
    EXPECT_EQ(frame_undo_caption(frame_edit_kind::delete_frames, language::big), "撤消刪除");
}

// An I/O error at any sync point of an edit or an undo, followed by the next
// opening of the project, leaves the frames and counters exactly as before or
// after the operation.
TEST_F(FrameUndo, AnInjectedErrorAtEverySyncPointLeavesBeforeOrAfter) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> operation;
    };
    const Case cases[] = {
        {"delete", [] {}, [&] { deletframes(p.store(), counters, 2, 8); }},
        {"multiply", [] {}, [&] { HY_Multiple(p.store(), counters, 3, 4, 2); }},
        {"undo", [&] { deletframes(p.store(), counters, 1, 1); },
         [&] { undo_frame_edit(p.store(), counters); }},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        reset();
        t.prepare();
        const frames_state before = state();
        t.operation();
        const frames_state after = state();
        ASSERT_NE(before, after);
        bool reached_the_end = false;
        for (long long n = 1; n < 100 && !reached_the_end; ++n) {
            reset();
            t.prepare();
            const long long start = sync_points_passed();
            plan_sync_fault(sync_fault::fail, n);
            try {
                t.operation();
            } catch (const io_error&) {
            }
            reached_the_end = sync_points_passed() - start < n;
            plan_sync_fault(sync_fault::fail, 0);
            frame_counters reopened = read_frame_counters(p.db());
            check_frames_on_open(p.store(), reopened);  // the next opening
            const frames_state now = state();
            EXPECT_TRUE(now == before || now == after)
                << "failed at sync point " << n << ": " << describe(now);
        }
        EXPECT_TRUE(reached_the_end);
    }
}

}  // namespace
}  // namespace pixora
