// The video source's window video_window on a real project: loading a
// clip, the slider and its marks, the capture into the frame file, refused
// files, its captions in each language, and its pictures for review.
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

#include "support/temp_dir.h"
#include "tool_window_fixture.h"
#include "ui/animation/animation_page.h"
#include "ui/sources/video_preview.h"
#include "ui/sources/video_window.h"
#include "video/video_clips.h"

namespace pixora {
namespace {

using ui::video_window;

// Each channel may differ by at most 4 either way. For example, 251 matches 255 but 250 does not.
bool near(QRgb p, test::rgb_colour c) {
    const auto close = [](int a, int b) { return a - b <= 4 && b - a <= 4; };
    return close(qRed(p), c.r) && close(qGreen(p), c.g) && close(qBlue(p), c.b);
}

// Compares a frame-file lamp's R, G and B, ignoring its W byte.
bool near(const color_list_class& got, test::rgb_colour c) {
    return near(qRgb(got.R, got.G, got.B), c);
}

// Each test has a shown animation page and a video_window parented to it, plus a two-half test
// clip of the grid's size in a temporary folder.
class VideoWindow : public test::tool_window_fixture {
  protected:
    void SetUp() override {
        tool_window_fixture::SetUp();
        page = std::make_unique<ui::animation_page>(*ws, nullptr);
        // A fixed geometry lets the centring check compare the two windows' centres.
        page->setGeometry(100, 80, 1000, 640);
        page->show();
        // A raw pointer: the page owns the window and deletes it along with itself.
        window = new video_window(*page, page.get());
        // The clip is made at 10 x 8, the grid's size.
        clip = test::halves_clip(media.path(), kCols, kRows);
    }
    void TearDown() override { page.reset(); }

    // Setting the value goes through the slider's signals, the same path as a drag, so the window
    // seeks.
    void move_slider(int position) { window->slider()->setValue(position); }
    QString pts() const { return window->pts_label()->text(); }

    test::temp_dir media;
    std::filesystem::path clip;
    std::unique_ptr<ui::animation_page> page;
    video_window* window = nullptr;  // owned by the page
    test::prompt_log log;
};

TEST_F(VideoWindow, LoadingShowsTheFirstPictureTheScaleAndTheWholeFileAsMarks) {
    ASSERT_TRUE(window->show_for(clip));
    EXPECT_TRUE(window->isVisible());
    // The clip lasts 2.005 s.
    EXPECT_EQ(window->windowTitle(), "File Duration: 00:00:02.005");
    const QSlider* s = window->slider();
    EXPECT_TRUE(s->isEnabled());
    // Twenty steps cover the clip, each 0.1 s long, with tick marks every 2 steps and page steps
    // of 5.
    EXPECT_EQ(s->maximum(), 20);
    EXPECT_EQ(s->tickInterval(), 2);
    EXPECT_EQ(s->pageStep(), 5);
    EXPECT_EQ(s->value(), 0);
    // Position 0 reads 0.005 s, the first picture's time. Step k reads 0.005 + 0.1 × k s.
    EXPECT_EQ(pts(), "00:00:00.005");
    // The marks start by covering the whole file: the start at the first picture, the end at the
    // clip's end.
    EXPECT_EQ(window->start_button()->text(), test::u8("开始00:00:00.005"));
    EXPECT_EQ(window->end_button()->text(), "END 00:00:02.005");
    EXPECT_TRUE(window->capture_button()->isEnabled());
    EXPECT_FALSE(window->pause_button()->isEnabled());
    EXPECT_FALSE(window->stop_button()->isEnabled());

    // The picture is the grid's size, shown whole, centred and undistorted.
    const QImage& picture = window->preview()->picture();
    // The preview picture is at grid size, so pixels (0,0) and (9,7) carry the two halves'
    // colours.
    ASSERT_EQ(picture.size(), QSize(kCols, kRows));
    EXPECT_TRUE(near(picture.pixel(0, 0), test::kFirstLeft));
    EXPECT_TRUE(near(picture.pixel(kCols - 1, kRows - 1), test::kFirstRight));
    const QRect shown = window->preview()->picture_rect();
    const QRect all = window->preview()->rect();
    EXPECT_TRUE(all.contains(shown));
    EXPECT_NEAR(double(shown.width()) / shown.height(), double(kCols) / kRows, 0.05);
    // The picture is fitted: one side of the shown rectangle fills the preview, and the 10:8
    // aspect holds within 0.05.
    EXPECT_TRUE(shown.width() == all.width() || shown.height() == all.height());
    EXPECT_LE(std::abs(shown.center().x() - all.center().x()), 1);
    EXPECT_LE(std::abs(shown.center().y() - all.center().y()), 1);
    // Opened over the middle of the window it belongs to.
    const QPoint off = window->frameGeometry().center() - page->frameGeometry().center();
    EXPECT_LE(off.manhattanLength(), 4) << off.x() << "," << off.y();
}

TEST_F(VideoWindow, TheSliderSeeksWhileResizesKeepThePosition) {
    ASSERT_TRUE(window->show_for(clip));
    move_slider(12);
    // 0.005 + 12 × 0.1 gives 1.205 s, already in the clip's second half.
    EXPECT_EQ(pts(), "00:00:01.205");
    EXPECT_TRUE(near(window->preview()->picture().pixel(0, 0), test::kSecondLeft));
    move_slider(13);  // one step: the next picture
    EXPECT_EQ(pts(), "00:00:01.305");
    // Growing the window rebuilds the scale. The position must stay at 13 and the maximum at 20.
    window->resize(window->size() + QSize(120, 60));
    QCoreApplication::processEvents();
    EXPECT_EQ(window->slider()->value(), 13);
    EXPECT_EQ(window->slider()->maximum(), 20);
    EXPECT_EQ(pts(), "00:00:01.305") << "rebuilding the scale does not seek";
}

TEST_F(VideoWindow, AnEndMarkLeftOfTheStartIsRefusedWithItsMessage) {
    ASSERT_TRUE(window->show_for(clip));
    move_slider(10);
    window->start_button()->click();
    // The start mark is taken at step 10, shown as 1.005 s.
    EXPECT_EQ(window->start_button()->text(), test::u8("开始00:00:01.005"));
    EXPECT_EQ(window->player()->marks().start, 10);
    move_slider(5);
    // Step 5 lies before the start mark at 10, so the end mark is refused with one message.
    window->end_button()->click();
    EXPECT_EQ(log.messages, QStringList{"END time > start time"});
    // The end caption shows the slider's time, 0.505 s, even though the mark was not taken.
    EXPECT_EQ(window->end_button()->text(), "END 00:00:00.505");
    EXPECT_EQ(window->player()->marks().end, 20) << "the old end mark stays";
    move_slider(15);
    window->end_button()->click();
    // Step 15 is after the start, so it is accepted without another message.
    EXPECT_EQ(window->player()->marks().end, 15);
    EXPECT_EQ(log.messages.size(), 1);
}

TEST_F(VideoWindow, CaptureStoresThePicturesBetweenTheMarksAndCloses) {
    ASSERT_TRUE(window->show_for(clip));
    move_slider(5);
    window->start_button()->click();
    move_slider(15);
    window->end_button()->click();
    // Marks 5 and 15 give ten pictures, stored as frames 0 to 9, with picture 6 first and picture
    // 15 last.
    window->capture_button()->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->has_file()) << "the file is released with the window";
    // Only the RGB and z counters move, both to 10.
    EXPECT_EQ(ws->counters(), (frame_counters{10, 0, 0, 10}));
    EXPECT_EQ(frames_in_file(), 10u);
    EXPECT_TRUE(near(cell(0, 0, 0), test::kFirstLeft));    // picture 6
    EXPECT_TRUE(near(cell(3, 7, 9), test::kFirstRight));   // picture 9
    EXPECT_TRUE(near(cell(4, 0, 0), test::kSecondLeft));   // picture 10
    EXPECT_TRUE(near(cell(9, 7, 9), test::kSecondRight));  // picture 15
    // The bar shows 10 of 10 when done.
    EXPECT_EQ(window->progress()->value(), 10);
    EXPECT_EQ(window->progress()->maximum(), 10);
    EXPECT_TRUE(log.messages.isEmpty()) << log.messages.join("; ").toStdString();
}

TEST_F(VideoWindow, AFileThatCannotBeDecodedIsReportedAndStoresNothing) {
    // A sound file is no empty player: it is told, in the interface language.
    const struct {
        std::filesystem::path file;
        language lang;
        const char* says;
    } cases[] = {
        {test::broken_video(media.path()), language::en, "broken.mp4"},
        {test::sound_only(media.path()), language::en, "holds no picture"},
        {test::sound_only(media.path()), language::cn, "没有画面"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        // The message follows the interface language set here.
        ws->use_language(c.lang);
        log.messages.clear();
        // A file that cannot be decoded makes show_for return false and keeps the window hidden,
        // with one message.
        EXPECT_FALSE(window->show_for(c.file));
        EXPECT_FALSE(window->isVisible());
        ASSERT_EQ(log.messages.size(), 1);
        EXPECT_TRUE(log.messages.front().contains(QString::fromUtf8(c.says)))
            << log.messages.front().toStdString();
        // Capture after a refused file stores nothing: the counters stay zero and no frame file
        // exists.
        window->capture_button()->click();
        EXPECT_EQ(ws->counters(), frame_counters{});
        EXPECT_FALSE(std::filesystem::exists(frame_file()));
    }
}

TEST_F(VideoWindow, CaptionsFollowTheInterfaceLanguage) {
    struct lang_case {
        language lang;
        const char* capture;
        const char* close;
        const char* pause;
        const char* stop;
    };
    const lang_case cases[] = {{language::cn, "采集", "关闭", "暂停", "停止"},
                               {language::en, "Collection", "Close", "Pause", "Stop"},
                               {language::big, "採集", "關閉", "暫停", "停止"}};
    for (const auto& c : cases) {
        // The close caption names each case in failure output.
        SCOPED_TRACE(c.close);
        ws->use_language(c.lang);
        ASSERT_TRUE(window->show_for(clip));
        EXPECT_EQ(window->capture_button()->text(), test::u8(c.capture));
        EXPECT_EQ(window->close_button()->text(), test::u8(c.close));
        EXPECT_EQ(window->pause_button()->text(), test::u8(c.pause));
        EXPECT_EQ(window->stop_button()->text(), test::u8(c.stop));
        // Once a file is loaded the marks read the same in every language.
        EXPECT_EQ(window->start_button()->text(), test::u8("开始00:00:00.005"));
        EXPECT_EQ(window->end_button()->text(), "END 00:00:02.005");
        // Closing hides the window, so the next case loads the clip again.
        window->close_button()->click();
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(VideoWindow, PicturesInChineseAndEnglish) {
    for (const auto& [lang, code] :
         {std::pair{language::cn, "cn"}, std::pair{language::en, "en"}}) {
        ws->use_language(lang);
        ASSERT_TRUE(window->show_for(clip));
        // Step 12 puts the second half's colours in the preview for the pictures.
        move_slider(12);
        QCoreApplication::processEvents();
        // save_screenshot waits for the window to be visible, then writes video_window_cn.png or
        // video_window_en.png.
        test::save_screenshot(window, std::string("video_window_") + code);
        // Closed so the next language starts from a fresh show_for.
        window->close();
    }
}

}  // namespace
}  // namespace pixora
