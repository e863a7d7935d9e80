// The Flash source's dialog flash_window on a real project: the whole movie
// captured one frame per tick into the cells, pause and resume, close during
// a capture, the language table, a file that is no movie, and its pictures
// for the screenshot review.
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <fstream>

#include "swf/coloured_movie.h"
#include "tool_window_fixture.h"
#include "ui/animation/animation_page.h"
#include "ui/sources/flash_window.h"

namespace pixora {
namespace {

using namespace swf_test;
using ui::flash_window;

// Each movie frame gets its own colour. For k up to 13 every channel stays in 0..255: at 13 the
// channels are 5, 251 and 155.
color colour_of(int k) {
    return {static_cast<std::uint8_t>(200 - 15 * k), static_cast<std::uint8_t>(30 + 17 * k),
            static_cast<std::uint8_t>(90 + 5 * k)};
}

// Movie frame k fills the stage with colour_of(k).
bytes coloured_movie(int frames) {
    std::vector<color> colours;
    for (int k = 0; k < frames; ++k) {
        colours.push_back(colour_of(k));
    }
    return coloured_frames_movie(colours, 40, 30);
}

// The page is built on the workspace, and the dialog takes the page as its parent. page.reset() in
// TearDown therefore also deletes the dialog.
class FlashDialog : public test::tool_window_fixture {
  protected:
    void SetUp() override {
        tool_window_fixture::SetUp();
        page = std::make_unique<ui::animation_page>(*ws, nullptr);
        dlg = new flash_window(*page, page.get());
    }
    void TearDown() override { page.reset(); }

    // Writes the generated movie bytes to projects/name and returns the path for show_for.
    std::filesystem::path movie_file(int frames, const std::string& name = "fx.swf") {
        const std::filesystem::path file = projects / name;
        const bytes data = coloured_movie(frames);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
        return file;
    }
    // For each captured frame k, checks both corner cells and one interior cell against
    // colour_of(k). The fourth field is 0.
    void expect_movie_frames(int count) {
        for (int k = 0; k < count; ++k) {
            const color c = colour_of(k);
            for (const auto& [r, col] : {std::pair{0, 0}, {kRows - 1, kCols - 1}, {4, 5}}) {
                EXPECT_EQ(cell(k, r, col), (color_list_class{c.r, c.g, c.b, 0}))
                    << "frame " << k << " cell " << r << "," << col;
            }
        }
    }
    // Waits until the capture stops. A failed ASSERT only leaves this helper, not the test.
    void run_to_end() {
        ASSERT_TRUE(test::wait_until([&] { return !dlg->capturing(); }));
    }

    test::prompt_log log;
    std::unique_ptr<ui::animation_page> page;
    flash_window* dlg = nullptr;  // owned by the page
};

// At open, the end box shows 5 while the end slider and the progress bar go up to 4, the last
// movie frame index. The Quick button captures all five frames from frame 0, whatever the sliders
// show, and then resets next_movie_frame to 0.
TEST_F(FlashDialog, QuickCaptureStoresEveryMovieFrameInItsCells) {
    dlg->show_for(movie_file(5));
    ASSERT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->windowTitle(), "Flash");
    EXPECT_TRUE(dlg->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dlg->preview()->size(), QSize(215, 160));
    EXPECT_EQ(dlg->start_box()->text(), "0");
    EXPECT_EQ(dlg->end_box()->text(), "5");
    EXPECT_EQ(dlg->end_slider()->maximum(), 4);
    EXPECT_EQ(dlg->progress()->maximum(), 4);
    EXPECT_EQ(dlg->timer().interval(), 1);
    EXPECT_FALSE(dlg->capturing());

    // The sliders move only the preview.
    dlg->end_slider()->setValue(3);
    EXPECT_EQ(dlg->end_box()->text(), "3");
    EXPECT_EQ(dlg->preview()->current_frame(), 3);
    const QRgb shown = dlg->preview()->image().pixel(100, 80);
    EXPECT_EQ(qRed(shown), colour_of(3).r);
    dlg->start_slider()->setValue(2);
    EXPECT_EQ(dlg->start_box()->text(), "2");
    EXPECT_EQ(frames_in_file(), 0u);

    dlg->quick_button()->click();
    EXPECT_TRUE(dlg->capturing());
    run_to_end();
    EXPECT_EQ(frames_in_file(), 5u);
    EXPECT_EQ(ws->counters(), (frame_counters{5, 0, 0, 5}));
    expect_movie_frames(5);  // the whole movie, from frame 0, each frame once
    EXPECT_EQ(dlg->total_label()->text(), "TotalFrames:5");
    EXPECT_EQ(page->timeline()->total_label()->text(), "TotalFrames:5");
    EXPECT_EQ(dlg->progress()->value(), 4);
    EXPECT_EQ(dlg->next_movie_frame(), 0);
    EXPECT_TRUE(log.messages.isEmpty()) << log.messages.join("\n").toStdString();
}

TEST_F(FlashDialog, PauseAndResumeGoOnWithTheNextMovieFrame) {
    dlg->show_for(movie_file(12));
    dlg->quick_button()->click();
    // Four ticks capture movie frames 0..3, so the pause leaves frame 4 as the next one to
    // capture.
    for (int i = 0; i < 4; ++i) {
        dlg->on_tick();
    }
    // The preview moved with the capture to the movie frame taken last.
    EXPECT_EQ(dlg->preview()->current_frame(), 3);
    EXPECT_EQ(qGreen(dlg->preview()->image().pixel(100, 80)), colour_of(3).g);
    dlg->pause_button()->click();
    EXPECT_FALSE(dlg->capturing());
    EXPECT_EQ(dlg->next_movie_frame(), 4);
    EXPECT_EQ(ws->counters().z_TotalFrames, 4);  // the pause waited for the writer
    EXPECT_EQ(frames_in_file(), 4u);
    EXPECT_EQ(dlg->total_label()->text(), "TotalFrames:4");
    // "正常录制" and "减速" do nothing; the capture stays paused.
    dlg->common_button()->click();
    dlg->slower_button()->click();
    EXPECT_FALSE(dlg->capturing());
    EXPECT_EQ(dlg->next_movie_frame(), 4);

    dlg->resume_button()->click();
    EXPECT_TRUE(dlg->capturing());
    run_to_end();
    EXPECT_EQ(ws->counters(), (frame_counters{12, 0, 0, 12}));
    expect_movie_frames(12);
    dlg->resume_button()->click();  // the capture is over: nothing to go on with
    EXPECT_FALSE(dlg->capturing());
}

// Closing after three ticks stops the capture and keeps the three frames already written. It also
// resets the next movie frame to 0.
TEST_F(FlashDialog, CloseDuringACaptureKeepsTheFramesWrittenSoFar) {
    dlg->show_for(movie_file(9));
    dlg->quick_button()->click();
    for (int i = 0; i < 3; ++i) {
        dlg->on_tick();
    }
    dlg->close_button()->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->capturing());
    EXPECT_EQ(dlg->next_movie_frame(), 0);
    EXPECT_EQ(ws->counters(), (frame_counters{3, 0, 0, 3}));
    EXPECT_EQ(frames_in_file(), 3u);
    expect_movie_frames(3);
    // Shown again, the movie is loaded anew and a capture starts at frame 0.
    dlg->show();
    ASSERT_TRUE(dlg->has_movie());
    dlg->quick_button()->click();
    // One more tick after reopening appends movie frame 0 as stored frame 3, which gives four
    // frames in total.
    dlg->on_tick();
    dlg->close();
    EXPECT_EQ(ws->counters().z_TotalFrames, 4);
    EXPECT_EQ(cell(3, 0, 0).R, colour_of(0).r);
}

// For each language, checks the caption of each button and label. The slower button keeps the same
// caption in every language.
TEST_F(FlashDialog, CaptionsFollowTheLanguage) {
    struct caption_case {
        language lang;
        const char* quick;
        const char* pause;
        const char* resume;
        const char* common;
        const char* close;
        const char* start;
        const char* end;
        const char* total;
    };
    const caption_case cases[] = {
        {language::en, "Quick", "Pause", "Stop", "Common", "Close", "Start", "END", "Total "},
        {language::cn, "快速录制", "暂停", "加速", "正常录制", "关闭", "开始", "结束", "总节拍"},
        {language::big, "快速錄製", "暫停", "加速", "正常錄製", "關閉", "開始", "結束", "總拍數"},
    };
    const std::filesystem::path file = movie_file(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.lang));
        ws->use_language(c.lang);
        dlg->show_for(file);
        EXPECT_EQ(dlg->quick_button()->text(), test::u8(c.quick));
        EXPECT_EQ(dlg->pause_button()->text(), test::u8(c.pause));
        EXPECT_EQ(dlg->resume_button()->text(), test::u8(c.resume));
        EXPECT_EQ(dlg->common_button()->text(), test::u8(c.common));
        EXPECT_EQ(dlg->close_button()->text(), test::u8(c.close));
        EXPECT_EQ(dlg->slower_button()->text(), test::u8("减速"));
        EXPECT_EQ(dlg->start_label()->text(), test::u8(c.start));
        EXPECT_EQ(dlg->end_label()->text(), test::u8(c.end));
        EXPECT_EQ(dlg->total_label()->text(), test::u8(c.total));
        dlg->hide();
    }
}

// The file starts like a movie but does not load. The dialog stays hidden and one message names
// the file. Quick then captures nothing, no frame file is created and the counters stay at their
// defaults.
TEST_F(FlashDialog, AFileThatIsNoMovieIsReportedAndNothingIsCaptured) {
    const std::filesystem::path file = projects / "broken.swf";
    std::ofstream(file, std::ios::binary) << "FWS this is not a movie";
    dlg->show_for(file);
    EXPECT_FALSE(dlg->isVisible());
    ASSERT_EQ(log.messages.size(), 1);
    EXPECT_TRUE(log.messages.front().contains("broken.swf")) << log.messages.front().toStdString();
    dlg->quick_button()->click();
    EXPECT_FALSE(dlg->capturing());
    EXPECT_FALSE(std::filesystem::exists(frame_file()));
    EXPECT_EQ(ws->counters(), frame_counters{});
}

// Saves a screenshot per language with the end slider at 2. The wait and processEvents let the
// dialog finish drawing first.
TEST_F(FlashDialog, PicturesInChineseAndEnglish) {
    const std::filesystem::path file = movie_file(5);
    for (const auto& [lang, code] :
         {std::pair{language::cn, "cn"}, std::pair{language::en, "en"}}) {
        SCOPED_TRACE(code);
        ws->use_language(lang);
        dlg->show_for(file);
        ASSERT_TRUE(test::wait_until([&] { return dlg->isVisible(); }));
        dlg->end_slider()->setValue(2);
        QCoreApplication::processEvents();
        test::save_screenshot(dlg, "flash_window_" + std::string(code));
        dlg->hide();
    }
}

}  // namespace
}  // namespace pixora
