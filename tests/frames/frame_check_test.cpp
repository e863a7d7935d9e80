// Opening a project brings the frame file and its counters into agreement.
#include "frames/frame_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frame_fixture.h"
#include "frames/frame_edit.h"
#include "frames/frame_undo.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;

class FrameCheck : public ::testing::Test {
  protected:
    const frame_grid grid{2, 3};  // 24-byte frames
    test::frame_project p{grid};
};

TEST_F(FrameCheck, CountersFollowTheWholeFramesOfTheFile) {
    struct Case {
        const char* what;
        std::int64_t frames_in_file;
        std::uint64_t extra_bytes;  // a partial frame after them
        frame_counters stored;
        frame_counters want;
        const char* message;  // English
    };
    // A frames_in_file of -1 means there is no frame file. In the second case 15 frames are stored
    // but 10 counted: the total rises to 15, the RGB and Y positions at the old end follow, and W
    // at 4 stays. In the fourth case the total and the positions above 6 come down to 6, while Y
    // at 2 stays.
    const Case cases[] = {
        {"agreeing", 10, 0, {10, 4, 0, 10}, {10, 4, 0, 10}, ""},
        {"frames an import did not commit are counted; positions at the end follow",
         15,
         0,
         {10, 4, 10, 10},
         {15, 4, 15, 15},
         "5 frames after the counted ones (left by an interrupted capture) are now counted."},
        {"a partial frame is cut off",
         10,
         7,
         {10, 10, 0, 10},
         {10, 10, 0, 10},
         "An incomplete frame at the end of the frame file (7 bytes) was removed."},
        {"counters beyond the file come down",
         6,
         0,
         {9, 8, 2, 9},
         {6, 6, 2, 6},
         "The frame file holds only 6 frames; the frame total was lowered from 9 to 6."},
        {"no frame file: no frames",
         -1,
         0,
         {3, 3, 3, 3},
         {0, 0, 0, 0},
         "The frame file holds only 0 frames; the frame total was lowered from 3 to 0."},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        // Each case starts without a frame folder, so nothing is left over from the case before.
        fs::remove_all(frame_dir(p.folder()));
        if (t.frames_in_file >= 0) {
            test::write_frames(p.folder(), grid, t.frames_in_file);
            // Cuts or extends the file to whole frames plus extra_bytes; the 7 extra bytes form a
            // partial frame that the check must remove.
            fs::resize_file(p.frames(), grid.bytes_of(t.frames_in_file) + t.extra_bytes);
        }
        store_frame_counters(p.db(), t.stored);
        frame_counters c = t.stored;
        const frames_check found = check_frames_on_open(p.store(), c);
        EXPECT_EQ(c, t.want);
        // The corrected counters are already in the database when the check returns.
        EXPECT_EQ(read_frame_counters(p.db()), t.want) << "stored at once";
        EXPECT_EQ(frames_check_message(found, c, language::en), t.message);
        // anything() is true exactly when the message is not empty.
        EXPECT_EQ(found.anything(), *t.message != '\0');
        if (t.frames_in_file >= 0) {
            EXPECT_EQ(fs::file_size(p.frames()), grid.bytes_of(t.frames_in_file));
        }
    }
}

TEST_F(FrameCheck, MessagesInEveryLanguage) {
    frames_check found;
    found.frames_counted = 2;
    found.lowered_from = 9;
    const frame_counters now{1, 1, 1, 4};
    // Each finding gives one line, joined by a newline, with the frames counted first and the
    // lowered total second, which names the current total of 4.
    EXPECT_EQ(frames_check_message(found, now, language::cn),
              "帧文件中有 2 帧未计入（采集被中断），现已计入。\n"
              "帧文件只有 4 帧，总帧数已从 9 改为 4。");
    EXPECT_NE(frames_check_message(found, now, language::big).find("幀"), std::string::npos);
    EXPECT_EQ(frames_check_message(frames_check{}, now, language::cn), "");
}

// A "data_bak.bin" that no undo record names was left by an edit of an
// earlier version cut short: it holds the frames from before that edit.
TEST_F(FrameCheck, AnOrphanBackupIsPutBackButAnUndoBackupStays) {
    test::write_frames(p.folder(), grid, 10);
    fs::copy_file(p.frames(), p.backup());
    test::write_frames(p.folder(), grid, 3);  // the edit stopped part-way
    // The counters match the backup's 10 frames, not the 3 frames now in the file.
    frame_counters c{10, 10, 10, 10};
    const frames_check found = check_frames_on_open(p.store(), c);
    EXPECT_TRUE(found.backup_restored);
    EXPECT_EQ(p.ids().size(), 10u);
    EXPECT_FALSE(fs::exists(p.backup()));
    EXPECT_EQ(c, (frame_counters{10, 10, 10, 10}));

    // A delete makes a backup that the undo record names, so the next check keeps that backup and
    // reports nothing.
    ASSERT_EQ(deletframes(p.store(), c, 0, 4), frame_edit_status::done);
    EXPECT_FALSE(check_frames_on_open(p.store(), c).anything());
    EXPECT_TRUE(fs::exists(p.backup()));
    EXPECT_TRUE(frame_undo_offered(p.store()).has_value());
}

}  // namespace
}  // namespace pixora
