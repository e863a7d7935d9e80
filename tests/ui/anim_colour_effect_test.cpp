// The colour-effect window colour_effect_window against a real project: ramps and the
// sequence strip, frames made with the move keys and their shortcuts, and
// the colour sequence saved and opened again.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <fstream>

#include "frames/frame_store.h"
#include "project/project_paths.h"
#include "sources/colour_effect_draw.h"
#include "tool_window_fixture.h"
#include "ui/animation/animation_page.h"
#include "ui/common/window_placement.h"

namespace pixora {
namespace {

using ui::animation_page;
using ui::colour_effect_window;

// Each test starts with the animation page built on the fixture's workspace and the colour-effect
// window opened through on_effect_clicked; form points at the window the page holds and is used
// only while page lives, which TearDown ends.
class ColourEffect : public test::tool_window_fixture {
  protected:
    void SetUp() override {
        tool_window_fixture::SetUp();
        page = std::make_unique<animation_page>(*ws, nullptr);
        page->on_effect_clicked();
        form = page->effect_window();
    }
    void TearDown() override { page.reset(); }

    // The displayed colour of grid dot (r, c), the preview that the window's moves paint.
    color_list_class grid_colour(int r, int c) const {
        return ws->grid().get_arrayback_dot(r, c).dis_clor;
    }

    std::unique_ptr<animation_page> page;
    // Tests read the messages, questions and requests it collects and set the answers it gives to
    // save and open prompts.
    test::prompt_log log;
    colour_effect_window* form = nullptr;
};

TEST_F(ColourEffect, OpensFromTheToolbarWithRampsAndAnEmptyStrip) {
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "Color Opreation");
    // A new window starts at 32 levels, with its 6-entry mode list disabled.
    EXPECT_EQ(form->level_list()->currentText(), "32");
    EXPECT_FALSE(form->mode_list()->isEnabled());
    EXPECT_EQ(form->mode_list()->count(), 6);
    EXPECT_EQ(form->mode_list()->currentText(), test::u8("移动"));
    // Slot 1 at 32 levels: entry j of 16 pixels is (8j, 0, 0).
    const QImage ramps = form->ramp_picture()->image();
    // Pixel x = 16 * 3 + 2 lies in entry 3, so its red is 8 * 3 = 24.
    EXPECT_EQ(ramps.pixel(16 * 3 + 2, 5), make_argb(24, 0, 0));
    // Column 15 of an entry is the gap between entries, not ramp colour.
    EXPECT_EQ(ramps.pixel(16 * 3 + 15, 5), kRampBackground);  // the gap
    form->level_list()->setCurrentText("8");
    // At 8 levels entries are 64 pixels wide: x = 450 lies in entry 7, the last, and the row 6
    // pitches down shows white there.
    EXPECT_EQ(form->ramp_picture()->image().pixel(64 * 7 + 2, kRampRowPitch * 6 + 3),
              make_argb(255, 255, 255));
    form->mix_box()->setChecked(true);
    // With mixing on, the ramps are rebuilt: slot 0's entry 1 becomes (255, 37, 0, 0).
    EXPECT_EQ(form->effect().ramps()[0][1], (color_list_class{255, 37, 0, 0}));
}

TEST_F(ColourEffect, SequenceIsBuiltFromSlotsTintsAndGradients) {
    auto& seq = form->effect().sequence();
    form->slot_button(1, false)->click();  // " 2 >": 32 greens from black
    // 32 greens where entry 1 is 8, so entry j is 8j.
    EXPECT_EQ(seq.size(), 32u);
    EXPECT_EQ(seq.colours()[1], (color_list_class{0, 8, 0, 0}));
    form->slot_button(1, true)->click();  // "< 2 ": the same, reversed
    // The reversed run starts at index 32 with the brightest green, 8 * 31 = 248.
    EXPECT_EQ(seq.colours()[32], (color_list_class{0, 248, 0, 0}));
    // The slider spans the 64 colours, 0 to 63, and sits at the end.
    EXPECT_EQ(form->strip_slider()->maximum(), 63);
    EXPECT_EQ(form->strip_slider()->value(), 63);

    form->tint()->set_colour({10, 20, 30, 0});
    form->repeat_box()->setValue(2);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->tint()->swatch(), &press);
    // The tint click with a repeat of 2 takes the size from 64 to 67, ending in the tint.
    EXPECT_EQ(seq.size(), 67u);
    EXPECT_EQ(seq.colours()[66], (color_list_class{10, 20, 30, 0}));

    form->gradient_start()->set_colour({0, 0, 0, 0});
    form->gradient_end()->set_colour({100, 0, 0, 0});
    QApplication::sendEvent(form->gradient_picture(), &press);
    // The gradient from black to (100, 0, 0) adds 13 colours and ends on the end colour.
    EXPECT_EQ(seq.size(), 67u + 13u);
    EXPECT_EQ(seq.colours().back(), (color_list_class{100, 0, 0, 0}));

    // A click on the strip picks the cell of the page shown.
    const int cells = colour_effect_window::kStripWidth / kStripCellWidth;
    // x = 17 lies in cell 3 of the strip page shown; with 80 colours the page shown is the one
    // holding the last index, 79, which starts at cells * (79 / cells).
    QMouseEvent pick(QEvent::MouseButtonPress, QPointF(5 * 3 + 2, 10), QPointF(), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->strip(), &pick);
    EXPECT_EQ(seq.cursor(), std::size_t(cells * (79 / cells) + 3));
    // Delete removes the picked colour, taking the size from 80 to 79.
    form->delete_button()->click();
    EXPECT_EQ(seq.size(), 79u);
    form->clear_button()->click();
    EXPECT_TRUE(seq.empty());
    // With nothing left the slider range is 0.
    EXPECT_EQ(form->strip_slider()->maximum(), 0);
}

TEST_F(ColourEffect, MoveKeysMakeFramesOnTheGridAndTheFrameFile) {
    form->tint()->set_colour({255, 0, 0, 0});
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->tint()->swatch(), &press);
    form->tint()->set_colour({0, 255, 0, 0});
    // Two tint clicks make a two-colour sequence, red then green.
    QApplication::sendEvent(form->tint()->swatch(), &press);

    form->move_button(move_direction::left)->click();  // red enters on the right
    form->move_button(move_direction::left)->click();  // green follows
    EXPECT_EQ(frames_in_file(), 2u);
    EXPECT_EQ(ws->counters().z_TotalFrames, 2);
    // cell(frame, row, col): after two left moves the last column of frame 1 holds green, the red
    // before it has moved one column left, and column 0 is still black.
    EXPECT_EQ(cell(0, 3, kCols - 1), (color_list_class{255, 0, 0, 0}));
    EXPECT_EQ(cell(1, 3, kCols - 1), (color_list_class{0, 255, 0, 0}));
    EXPECT_EQ(cell(1, 3, kCols - 2), (color_list_class{255, 0, 0, 0}));
    EXPECT_EQ(cell(1, 3, 0), (color_list_class{0, 0, 0, 0}));
    EXPECT_EQ(grid_colour(5, kCols - 2), (color_list_class{255, 0, 0, 0}));
    EXPECT_EQ(page->timeline()->total_label()->text(), "TotalFrames:2");
    // Both colours used, the next colour index wraps back to 0.
    EXPECT_EQ(form->effect().sequence().next_index(), 0u);  // wrapped to the first colour

    // The shortcuts: plain and with Ctrl, one pair per direction.
    EXPECT_EQ(form->shortcut(move_direction::up, false)->key(), QKeySequence("W"));
    EXPECT_EQ(form->shortcut(move_direction::up, true)->key(), QKeySequence("Ctrl+W"));
    EXPECT_EQ(form->shortcut(move_direction::down, true)->key(), QKeySequence("Ctrl+S"));
    // Down moves rows one lower and fills row 0 with the next colour, red; row 1 now holds what
    // row 0 held, green at the last column.
    emit form->shortcut(move_direction::down, false)->activated();  // red enters at the top
    EXPECT_EQ(frames_in_file(), 3u);
    EXPECT_EQ(cell(2, 0, 4), (color_list_class{255, 0, 0, 0}));
    EXPECT_EQ(cell(2, 1, kCols - 1), (color_list_class{0, 255, 0, 0}));
    // No message was shown during any of these moves.
    EXPECT_TRUE(log.messages.isEmpty());
}

// The window's moves show on the preview but never repaint the lamps: their
// outline colours and addresses stay, and the grid file stays byte for byte
// what it was, also after the project is saved.
TEST_F(ColourEffect, MovesLeaveTheLampsAndTheGridFileAsTheyWere) {
    ws->insert_tcontroller_list();
    const auto grid = grid_file(ws->p_savepath());
    std::ifstream in(grid, std::ios::binary);
    // The grid file's bytes before any move, compared with the file after saving.
    const std::string stored((std::istreambuf_iterator<char>(in)), {});
    // Each cell's outline colour and lamp address before the moves.
    std::vector<std::pair<argb, lamp_address>> lamps;
    for (const auto& c : ws->grid().cells()) {
        lamps.emplace_back(c.dotcolor, c.t_array_num);
    }
    form->tint()->set_colour({255, 0, 0, 0});
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->tint()->swatch(), &press);
    // Three moves give three frames.
    for (const auto d : {move_direction::right, move_direction::down, move_direction::left}) {
        form->move_button(d)->click();
    }
    EXPECT_EQ(frames_in_file(), 3u);
    EXPECT_EQ(grid_colour(0, 1), (color_list_class{255, 0, 0, 0})) << "the preview shows it";
    for (std::size_t k = 0; k < lamps.size(); ++k) {
        const auto& c = ws->grid().cells()[k];
        // ASSERT stops at the first changed cell instead of reporting every one.
        ASSERT_EQ(std::pair(c.dotcolor, c.t_array_num), lamps[k]) << "cell " << k;
    }
    // Saving the project on exit must not rewrite the grid file either.
    ws->exit_save();
    std::ifstream again(grid, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), stored);
}

// One click makes as many frames as the frames box says: one run, the
// counters stored with them, the sequence moved on by as many colours.
TEST_F(ColourEffect, OneClickMakesTheFramesOfTheFramesBox) {
    form->slot_button(0, false)->click();  // 32 reds, from black
    form->frames_box()->setValue(5);
    form->move_button(move_direction::left)->click();
    EXPECT_EQ(frames_in_file(), 5u);
    EXPECT_EQ(ws->counters().z_TotalFrames, 5);
    // The counters are also written to the project database, read back here.
    EXPECT_EQ(read_frame_counters(ws->project_db().db()).z_TotalFrames, 5) << "stored";
    EXPECT_EQ(page->timeline()->total_label()->text(), "TotalFrames:5");
    // Frame k pushes colour k in at the right: the fifth frame ends in (32, 0, 0).
    EXPECT_EQ(cell(4, 0, kCols - 1), (color_list_class{32, 0, 0, 0}));
    // Colour 0, pushed in by frame 0, has moved four columns left by frame 4: black.
    EXPECT_EQ(cell(4, 0, kCols - 5), (color_list_class{0, 0, 0, 0}));
    // Five frames used colours 0 to 4, so the next is 5.
    EXPECT_EQ(form->effect().sequence().next_index(), 5u);
    EXPECT_EQ(form->findChild<QProgressDialog*>(), nullptr) << "the progress window is gone";
    EXPECT_TRUE(log.messages.isEmpty());
}

// Cancelling the progress window stops the moves and keeps, counted, the
// frames made so far.
TEST_F(ColourEffect, CancellingKeepsTheFramesMadeSoFar) {
    form->slot_button(0, false)->click();
    // A count this large keeps the run going when the timer fires.
    form->frames_box()->setValue(100000);
    int made_when_cancelled = -1;
    // The zero-delay timer only runs once the move run lets events through between frames, that is
    // mid-run; it records how many frames the progress window had counted and cancels.
    QTimer::singleShot(0, form, [&] {
        auto* progress = form->findChild<QProgressDialog*>(QStringLiteral("frames_progress"));
        ASSERT_NE(progress, nullptr);
        made_when_cancelled = progress->value();
        progress->cancel();
    });
    form->move_button(move_direction::right)->click();
    // A value still at -1 would mean the timer never fired during the run.
    ASSERT_GE(made_when_cancelled, 0);
    const auto made = frames_in_file();
    EXPECT_GT(made, 0u);
    EXPECT_LT(made, 100000u);
    // The counter in memory and the one stored both equal the frames in the file.
    EXPECT_EQ(std::uint64_t(ws->counters().z_TotalFrames), made);
    EXPECT_EQ(std::uint64_t(read_frame_counters(ws->project_db().db()).z_TotalFrames), made);
}

// A run of several moves lets events in between its frames, so it first ends
// another source's capture: only its own frames land.
TEST_F(ColourEffect, AMultiFrameMoveEndsOtherCapturesFirst) {
    page->on_text_clicked();
    ui::text_source_window* text = page->text_window();
    // Starting the text capture enables its pause button.
    text->capture_button()->click();
    ASSERT_TRUE(text->pause_button()->isEnabled()) << "capturing";
    form->slot_button(0, false)->click();
    form->frames_box()->setValue(3);
    // The three-frame move ends the text capture before it makes its own frames.
    form->move_button(move_direction::left)->click();
    EXPECT_FALSE(text->pause_button()->isEnabled()) << "the text capture ended";
    EXPECT_EQ(frames_in_file(), 3u);
    // Frame 2 ends in colour 2, 8 * 2 = 16, so no text frame came in between.
    EXPECT_EQ(cell(2, 0, kCols - 1), (color_list_class{16, 0, 0, 0}));
}

// The pickers say what they are for, in the interface language, and the
// window opens beside the preview instead of over it.
TEST_F(ColourEffect, PickersAreLabelledAndTheWindowOpensBesideThePreview) {
    EXPECT_TRUE(form->tint_label()->text().contains(test::u8("单色")));
    EXPECT_TRUE(form->gradient_start_label()->text().contains(test::u8("渐变起始色")));
    EXPECT_EQ(form->gradient_end_label()->text(), test::u8("渐变结束色"));
    form->hide();
    // After the switch to English, the page is shown and the window opened again so its texts and
    // position are set anew.
    ws->use_language(language::en);
    page->setGeometry(0, 0, 140, 400);
    page->show();
    page->on_effect_clicked();
    EXPECT_EQ(form->gradient_end_label()->text(), "Gradient end");
    const QRect preview(page->preview()->mapToGlobal(QPoint(0, 0)), page->preview()->size());
    const QRect screen = form->screen()->availableGeometry();
    const QRect window(form->pos(), form->size());
    // The window's corner is where ui::beside puts it for the preview's global rectangle and this
    // screen.
    EXPECT_EQ(window.topLeft(), ui::beside(preview, window.size(), screen));
    // Only when the window fits right of the preview with an 8-pixel gap must the two not overlap.
    if (preview.right() + 8 + window.width() < screen.right()) {
        EXPECT_FALSE(window.intersects(preview));
    }
    EXPECT_TRUE(window.left() >= preview.right() || window.right() <= preview.left() ||
                window.right() == screen.right() || window.left() == screen.left())
        << "beside the preview, or as far from it as the screen allows";
}

TEST(WindowPlacement, TheToolWindowGoesBesideThePreviewAndStaysOnScreen) {
    // beside puts the window 8 pixels right of the preview at its top, else 8 pixels left: 100 +
    // 300 + 8 = 408, and 500 - 8 - 400 = 92; with room on neither side the left, 200 wide against
    // 100 on the right, wins and the window sits at x = 0; too low, 600 + 300 passes 700, so y
    // becomes 700 - 300 = 400.
    const QRect screen(0, 0, 1000, 700);
    const QSize size(400, 300);
    const struct {
        const char* name;
        QRect preview;
        QPoint want;
    } cases[] = {
        {"room on the right", {100, 50, 300, 200}, {408, 50}},
        {"room on the left only", {500, 80, 400, 200}, {92, 80}},
        {"no room either side: the roomier side's edge", {200, 0, 700, 200}, {0, 0}},
        {"too low: lifted onto the screen", {0, 600, 100, 50}, {108, 400}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::beside(c.preview, size, screen), c.want) << c.name;
    }
}

TEST_F(ColourEffect, AnEmptySequenceMakesNoFrame) {
    // With an empty sequence a move makes no frame file and leaves the count at 0.
    form->move_button(move_direction::right)->click();
    EXPECT_FALSE(std::filesystem::exists(frame_file()));
    EXPECT_EQ(ws->counters().z_TotalFrames, 0);
}

TEST_F(ColourEffect, SequenceIsSavedAndOpenedAgain) {
    form->slot_button(6, false)->click();
    const std::vector<color_list_class> saved = form->effect().sequence().colours();
    // The save prompt answers with this path.
    log.save_answer = QString::fromStdString((projects / "colours.cli").string());
    form->save_button()->click();
    ASSERT_TRUE(std::filesystem::exists(projects / "colours.cli"));
    // The save prompt asked for the .cli filter.
    EXPECT_EQ(log.requests.back(), "*.cli (*.cli)");
    form->clear_button()->click();

    // The open prompt answers with the file just saved.
    log.open_answer = log.save_answer;
    form->open_button()->click();
    EXPECT_EQ(form->effect().sequence().colours(), saved);
    // The slider spans the reopened colours.
    EXPECT_EQ(form->strip_slider()->maximum(), int(saved.size()) - 1);

    // A file that is not a colour sequence is refused and the sequence kept.
    std::ofstream(projects / "bad.cli") << "not colours\n";
    log.open_answer = QString::fromStdString((projects / "bad.cli").string());
    form->open_button()->click();
    EXPECT_EQ(form->effect().sequence().colours(), saved);
    // The refused file leaves one message and the sequence as it was.
    EXPECT_EQ(log.messages.size(), 1);
}

TEST_F(ColourEffect, LanguageTextsAreSetWhenShown) {
    form->hide();
    ws->use_language(language::en);
    form->show();
    EXPECT_EQ(form->mix_box()->text(), "colour mixture");
    EXPECT_EQ(form->delete_button()->text(), "Del");
    EXPECT_EQ(form->save_button()->text(), "Save");
    // In English the mode list has 2 entries; in the big-character language it has at least 6,
    // item 5 being checked.
    EXPECT_EQ(form->mode_list()->count(), 2);
    EXPECT_EQ(form->mode_list()->currentText(), "Moveing");
    form->hide();
    ws->use_language(language::big);
    form->show();
    EXPECT_EQ(form->clear_button()->text(), test::u8("清空顏色"));
    EXPECT_EQ(form->delete_button()->text(), test::u8("刪除顏色"));
    EXPECT_EQ(form->mode_list()->itemText(5), test::u8("整體"));
}

}  // namespace
}  // namespace pixora
