// "删除" and "加倍" of the animation page: the range dialogs delete_frames_dialog and
// multiply_frames_dialog rewriting a real project's frame file.
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include "frames/frame_store.h"
#include "tool_window_fixture.h"
#include "ui/animation/animation_page.h"
#include "ui/sources/text_source_window.h"

namespace pixora {
namespace {

using ui::animation_page;

// Builds the animation page on the fixture's workspace before each test and destroys it after.
class FrameDialogs : public test::tool_window_fixture {
  protected:
    void SetUp() override {
        tool_window_fixture::SetUp();
        page = std::make_unique<animation_page>(*ws, nullptr);
    }
    void TearDown() override { page.reset(); }
    // Hands the workspace counters to the page's frames view; tests call it after with_frames so
    // the dialogs and slider see the new frame count.
    void refresh() { update_Frames_redis(ws->counters(), page->frames()); }

    std::unique_ptr<animation_page> page;
    test::prompt_log log;
};

// The dialog counts frames from 1 and the ids from 0: deleting 3 to 5 removes ids 2, 3 and 4, a
// reversed range gives the same, 10 to 10 removes id 9 without a question, and an end of 12 past
// the 10 frames is taken as 10 and empties the file.
TEST_F(FrameDialogs, DeleteTakesTheRangeInEitherOrderAndAsksFirst) {
    struct range_case {
        int start, end;
        std::vector<std::int64_t> kept;
        const char* question;  // nullptr: a single frame goes without asking
    };
    const range_case cases[] = {
        {3, 5, {0, 1, 5, 6, 7, 8, 9}, "删除第 3 到 5 帧（共 3 帧）？"},
        {5, 3, {0, 1, 5, 6, 7, 8, 9}, "删除第 3 到 5 帧（共 3 帧）？"},
        {10, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8}, nullptr},
        {1, 12, {}, "删除第 1 到 10 帧（共 10 帧）？"},
    };
    // Every question is answered yes.
    log.ask_answer = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end));
        log.questions.clear();
        // Each case starts again from a file of 10 frames.
        with_frames(10);
        refresh();
        page->on_delete_clicked();
        ui::delete_frames_dialog* dlg = page->delete_dialog();
        ASSERT_TRUE(dlg->isVisible());
        dlg->start_box()->setValue(c.start);
        dlg->end_box()->setValue(c.end);
        dlg->ok_button()->click();
        EXPECT_EQ(log.questions, c.question ? QStringList{test::u8(c.question)} : QStringList{});
        EXPECT_EQ(test::frame_ids(ws->p_savepath(), shape), c.kept);
        EXPECT_EQ(ws->counters().z_TotalFrames, std::int64_t(c.kept.size()));
        // rgb_TotalFrames must not exceed z_TotalFrames after a delete.
        EXPECT_LE(ws->counters().rgb_TotalFrames, ws->counters().z_TotalFrames);
        // With every frame gone the slider maximum is -1.
        EXPECT_EQ(page->timeline()->slider()->maximum(), int(c.kept.size()) - 1);
        dlg->close();
    }
    EXPECT_TRUE(log.messages.isEmpty());
}

TEST_F(FrameDialogs, ADeleteTheUserDeclinesChangesNothing) {
    with_frames(10);
    refresh();
    page->on_delete_clicked();
    page->delete_dialog()->start_box()->setValue(2);
    page->delete_dialog()->end_box()->setValue(4);
    page->delete_dialog()->ok_button()->click();
    // Here ask_answer is not set to true: the one question asked goes without a yes and nothing is
    // deleted.
    EXPECT_EQ(log.questions.size(), 1);
    EXPECT_EQ(test::frame_ids(ws->p_savepath(), shape).size(), 10u);
    EXPECT_EQ(ws->counters().z_TotalFrames, 10);
}

// Every showing starts at the current frame: a range from an earlier show
// of the dialog is never deleted by mistake.
TEST_F(FrameDialogs, TheDeleteDialogStartsAtTheCurrentFrame) {
    with_frames(10);
    refresh();
    // Slider value 6 is frame 7 in the dialog's 1-based boxes.
    page->timeline()->slider()->setValue(6);
    page->on_delete_clicked();
    EXPECT_EQ(page->delete_dialog()->start_box()->value(), 7);
    EXPECT_EQ(page->delete_dialog()->end_box()->value(), 7);
    page->delete_dialog()->end_box()->setValue(9);
    // The end edited to 9 is dropped; the next show starts both boxes at the current frame again.
    page->delete_dialog()->close();
    page->timeline()->slider()->setValue(2);
    page->on_delete_clicked();
    EXPECT_EQ(page->delete_dialog()->start_box()->value(), 3);
    EXPECT_EQ(page->delete_dialog()->end_box()->value(), 3);
}

TEST_F(FrameDialogs, UndoBringsBackTheLastDeleteOnce) {
    with_frames(10);
    refresh();
    log.ask_answer = true;
    page->on_delete_clicked();
    page->delete_dialog()->start_box()->setValue(1);
    page->delete_dialog()->end_box()->setValue(8);
    page->delete_dialog()->ok_button()->click();
    // Deleting 1 to 8 of 10 frames leaves 2.
    ASSERT_EQ(ws->counters().z_TotalFrames, 2);
    // Undo restores all 10 frames and the total label.
    page->on_undo_clicked();
    EXPECT_EQ(test::frame_ids(ws->p_savepath(), shape).size(), 10u);
    EXPECT_EQ(page->timeline()->total_label()->text(), "TotalFrames:10");
    EXPECT_TRUE(log.messages.isEmpty());
    // A second undo finds nothing to undo and says so, leaving the count at 10.
    page->on_undo_clicked();
    EXPECT_EQ(log.messages, QStringList{test::u8("没有可以撤销的删除或加倍（之后帧已改变）。")});
    EXPECT_EQ(ws->counters().z_TotalFrames, 10);
}

// A capture under way ends before a delete replaces the frame file, so none
// of its frames goes to the old file and every frame counted is there.
TEST_F(FrameDialogs, ADeleteEndsTheTextCaptureFirst) {
    with_frames(5);
    refresh();
    page->on_text_clicked();
    ui::text_source_window* text = page->text_window();
    text->capture_button()->click();
    // Two ticks add two frames to the 5.
    text->on_tick();
    text->on_tick();
    ASSERT_EQ(ws->counters().z_TotalFrames, 7);
    page->on_delete_clicked();
    page->delete_dialog()->start_box()->setValue(1);
    page->delete_dialog()->end_box()->setValue(1);
    // Deleting frame 1 of 7 leaves 6; the tick after it adds none, as the capture has ended.
    page->delete_dialog()->ok_button()->click();
    EXPECT_TRUE(text->capture_button()->isEnabled()) << "the capture ended";
    text->on_tick();
    EXPECT_EQ(ws->counters().z_TotalFrames, 6);
    EXPECT_EQ(frames_in_file(), 6u);
    // The stored counters match those in memory.
    EXPECT_EQ(read_frame_counters(ws->project_db().db()), ws->counters());
    text->close();
}

TEST_F(FrameDialogs, StartAndEndButtonsTakeTheCurrentFrame) {
    with_frames(10);
    refresh();
    page->timeline()->slider()->setValue(6);
    ui::delete_frames_dialog* del = page->delete_dialog();
    del->show();
    // The start and end buttons copy slider value + 1: 6 gives 7, and 8 gives 9.
    del->start_button()->click();
    EXPECT_EQ(del->start_box()->value(), 7);
    page->timeline()->slider()->setValue(8);
    del->end_button()->click();
    EXPECT_EQ(del->end_box()->value(), 9);

    ui::multiply_frames_dialog* mul = page->multiply_dialog();
    mul->show();
    EXPECT_EQ(mul->end_box()->value(), 10);  // every show: the last frame
    EXPECT_EQ(mul->end_box()->maximum(), 10);
    page->timeline()->slider()->setValue(2);
    // Slider value 2 gives a start of 3 in the multiply dialog too.
    mul->start_button()->click();
    EXPECT_EQ(mul->start_box()->value(), 3);
}

TEST_F(FrameDialogs, MultiplyRepeatsTheRangeAndSaysSo) {
    with_frames(5);
    refresh();
    page->on_multiply_clicked();
    ui::multiply_frames_dialog* dlg = page->multiply_dialog();
    ASSERT_TRUE(dlg->isVisible());
    dlg->start_box()->setValue(2);
    dlg->end_box()->setValue(3);
    dlg->count_box()->setValue(2);
    // Range 2 to 3 is ids 1 and 2; a count of 2 adds two more copies of each, 5 + 2 * 2 = 9
    // frames.
    dlg->ok_button()->click();
    EXPECT_EQ(test::frame_ids(ws->p_savepath(), shape),
              (std::vector<std::int64_t>{0, 1, 1, 1, 2, 2, 2, 3, 4}));
    EXPECT_EQ(ws->counters().z_TotalFrames, 9);
    EXPECT_EQ(ws->counters().rgb_TotalFrames, 9);  // at the end of the show, it stays there
    EXPECT_EQ(page->timeline()->total_label()->text(), "TotalFrames:9");
    // The end box's maximum follows the new count.
    EXPECT_EQ(dlg->end_box()->maximum(), 9);
    EXPECT_EQ(log.messages, QStringList{test::u8("加倍完成")});
}

TEST_F(FrameDialogs, WithoutAFrameFileTheUserIsToldInTheirLanguage) {
    struct lang_case {
        language lang;
        const char* text;
    };
    const lang_case cases[] = {{language::cn, "没有效果内容,请录制"},
                               {language::en, "NO Effec"},
                               {language::big, "沒有效果內容,請錄製"}};
    for (const auto& c : cases) {
        log.messages.clear();
        ws->use_language(c.lang);
        page->delete_dialog()->show();
        // With no frame file, each dialog's OK tells the user once and creates no file: two
        // messages in all.
        page->delete_dialog()->ok_button()->click();
        page->multiply_dialog()->show();
        page->multiply_dialog()->ok_button()->click();
        EXPECT_EQ(log.messages, (QStringList{test::u8(c.text), test::u8(c.text)}));
        EXPECT_FALSE(std::filesystem::exists(frame_file()));
    }
}

TEST_F(FrameDialogs, TextsFollowTheLanguageWhenShown) {
    ws->use_language(language::en);
    page->delete_dialog()->show();
    EXPECT_EQ(page->delete_dialog()->start_button()->text(), "Star");
    EXPECT_EQ(page->delete_dialog()->close_button()->text(), "CLOSE");
    page->multiply_dialog()->show();
    EXPECT_EQ(page->multiply_dialog()->start_button()->text(), "Start");
    EXPECT_EQ(page->multiply_dialog()->ok_button()->text(), "OK");
    page->delete_dialog()->hide();
    ws->use_language(language::big);
    page->delete_dialog()->show();
    EXPECT_EQ(page->delete_dialog()->end_button()->text(), test::u8("結束"));
    EXPECT_EQ(page->delete_dialog()->windowTitle(), "Form7");
    EXPECT_EQ(page->multiply_dialog()->windowTitle(), "Multiple");
}

}  // namespace
}  // namespace pixora
