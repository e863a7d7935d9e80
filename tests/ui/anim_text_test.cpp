// The text source's windows text_source_window and text_picture_window: opened from the toolbar,
// the text scrolls on the animation view, "采集" stores a frame per tick until "暂停", and "关闭"
// stops the timer.
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <algorithm>

#include "tool_window_fixture.h"
#include "ui/animation/animation_page.h"

namespace pixora {
namespace {

using ui::animation_page;
using ui::text_source_window;

// `on_text_clicked` opens the text window in SetUp. `form` is a non-owning pointer into the page
// and goes with it in TearDown.
class TextSource : public test::tool_window_fixture {
  protected:
    void SetUp() override {
        tool_window_fixture::SetUp();
        page = std::make_unique<animation_page>(*ws, nullptr);
        page->on_text_clicked();
        form = page->text_window();
    }
    void TearDown() override { page.reset(); }

    std::unique_ptr<animation_page> page;
    test::prompt_log log;
    text_source_window* form = nullptr;
};

TEST_F(TextSource, ShowingPreparesTheWindowsAndStartsTheTimer) {
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "TEXT");
    EXPECT_TRUE(form->timer_running());
    EXPECT_TRUE(form->renderer()->isVisible());
    EXPECT_EQ(form->renderer()->windowTitle(), test::u8("文字"));
    EXPECT_EQ(form->renderer()->size(), QSize(kCols, kRows));
    EXPECT_GT(form->families()->count(), 0);
    // 31 sizes are offered, with 15 chosen at start.
    EXPECT_EQ(form->sizes()->count(), 31);
    EXPECT_EQ(form->sizes()->currentText(), "15");
    EXPECT_EQ(form->font_colour()->colour(), make_argb(255, 255, 255));
    EXPECT_EQ(form->background()->colour(), make_argb(0, 0, 0));
    // The vertical range runs from -20 to `kRows`; horizontal movement stays disabled and only the
    // direction drives scrolling.
    EXPECT_EQ(form->vertical()->minimum(), -20);
    EXPECT_EQ(form->vertical()->maximum(), kRows);
    EXPECT_FALSE(form->horizontal()->isEnabled());
    EXPECT_EQ(form->horizontal()->maximum(), kCols);
    EXPECT_TRUE(form->capture_button()->isEnabled());
    EXPECT_FALSE(form->pause_button()->isEnabled());
    EXPECT_FALSE(form->direction()->isEnabled());
    EXPECT_EQ(form->direction()->currentText(), test::u8("左"));
}

TEST_F(TextSource, TicksScrollOnTheViewAndCaptureUntilPaused) {
    form->text()->setPlainText(QStringLiteral("II"));
    form->font_colour()->set_colour(make_argb(255, 0, 0));
    form->vertical()->setValue(0);
    // The text starts just past the right edge, so each tick moves it one column left, from
    // `kCols` to `kCols - 1`.
    form->source().set_left(kCols);
    // Without capturing nothing is stored, but the picture moves.
    form->on_tick();
    EXPECT_EQ(form->source().left(), kCols - 1);
    EXPECT_EQ(form->word_bmp().size(), QSize(kCols, kRows));
    // A tick without capture draws but writes no frame file.
    EXPECT_FALSE(std::filesystem::exists(frame_file()));

    form->capture_button()->click();
    EXPECT_FALSE(form->capture_button()->isEnabled());
    // Six ticks while capturing store six frames, one per tick.
    for (int i = 0; i < 6; ++i) {
        form->on_tick();
    }
    form->pause_button()->click();
    // The tick after the pause stores nothing, so the count stays at 6.
    form->on_tick();
    EXPECT_EQ(frames_in_file(), 6u);
    EXPECT_EQ(ws->counters().rgb_TotalFrames, 6);
    EXPECT_EQ(ws->counters().z_TotalFrames, 6);
    EXPECT_EQ(page->timeline()->total_label()->text(), "TotalFrames:6");
    // Every cell of a frame is the font colour or the background.
    bool lit = false;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const color_list_class v = cell(5, r, c);
            EXPECT_TRUE(v == (color_list_class{255, 0, 0, 0}) || v == (color_list_class{}));
            lit = lit || v.R == 255;
        }
    }
    EXPECT_TRUE(lit) << "the text reached the grid";
    // The view shows the last tick: lamps on lit pixels are red, the rest dark.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            // A lamp is lit when the picture's red reaches 151. Lit lamps take the font colour and
            // the rest stay the empty default.
            const bool on = qRed(form->word_bmp().pixel(c, r)) >= 151;
            EXPECT_EQ(ws->grid().get_arrayback_dot(r, c).dis_clor,
                      on ? (color_list_class{255, 0, 0, 0}) : (color_list_class{}))
                << r << "," << c;
        }
    }
    EXPECT_TRUE(log.messages.isEmpty());
}

// The lamps often show Chinese: the window starts in an installed font that
// draws it (the build installs one), and not in a monospaced one.
TEST_F(TextSource, TheDefaultFontDrawsChinese) {
    // The check is skipped on machines where no listed family draws Simplified Chinese. Matching
    // the empty string with `MatchContains` and a hit count of -1 returns every row.
    const QString family = form->families()->currentText();
    const bool any_chinese = std::ranges::any_of(
        form->families()->model()->match(form->families()->model()->index(0, 0), Qt::DisplayRole,
                                         QString(), -1, Qt::MatchContains),
        [](const QModelIndex& i) {
            return QFontDatabase::writingSystems(i.data().toString())
                .contains(QFontDatabase::SimplifiedChinese);
        });
    if (!any_chinese) {
        GTEST_SKIP() << "no installed font draws Chinese";
    }
    EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese))
        << family.toStdString();
    EXPECT_FALSE(family.contains(QLatin1String("mono"), Qt::CaseInsensitive))
        << family.toStdString();
}

TEST_F(TextSource, CloseStopsTheTimerAndTheRenderer) {
    form->close_button()->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->timer_running());
    EXPECT_FALSE(form->renderer()->isVisible());
}

TEST_F(TextSource, CaptionsFollowTheLanguage) {
    // The window is hidden first, so showing it again rebuilds its captions in English.
    form->hide();
    ws->use_language(language::en);
    page->on_text_clicked();
    EXPECT_EQ(form->capture_button()->text(), "Recording");
    EXPECT_EQ(form->bold()->text(), "Font bold");
    EXPECT_EQ(form->direction()->currentText(), "Left");
    // Only one direction is offered.
    EXPECT_EQ(form->direction()->count(), 1);
}

}  // namespace
}  // namespace pixora
