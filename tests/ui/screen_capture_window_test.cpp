// The screen source's windows without a screen to record (offscreen): the
// region window fills the boxes, a drag and a resize update them, typed
// boxes are checked, the MP4 dialog is asked, and a session without X11
// gives a clear message and starts nothing. The recording itself is tested
// on a virtual X server (screen_capture_xvfb_test.cpp).
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSizeGrip>
#include <QTest>

#include "sources/screen_frames.h"
#include "tool_window_fixture.h"
#include "ui/animation/animation_page.h"
#include "ui/sources/screen_capture_window.h"

namespace pixora {
namespace {

// Keeps the captions of the messages as well.
class titled_prompts : public test::prompt_log {
  public:
    // Records the caption, then hands on to prompt_log so the message is still logged.
    void inform(QWidget* parent, const QString& title, const QString& text) override {
        titles << title;
        prompt_log::inform(parent, title, text);
    }
    QStringList titles;
};

// Holds the enabled state of the four recording buttons, compared all at once through the
// defaulted equality.
struct button_states {
    bool start, stop, pause, resume;
    friend bool operator==(const button_states&, const button_states&) = default;
};

class ScreenCaptureWindow : public test::tool_window_fixture {
  protected:
    // The capture window is built from the page, and the page is built on the fixture's workspace,
    // so they are made in that order.
    void SetUp() override {
        tool_window_fixture::SetUp();
        page = std::make_unique<ui::animation_page>(*ws, nullptr);
        cap = std::make_unique<ui::screen_capture_window>(*page, nullptr);
    }
    // Teardown runs in reverse: the capture window goes before the page it was built from.
    void TearDown() override {
        cap.reset();
        page.reset();
    }
    button_states buttons() const {
        return {cap->start_button()->isEnabled(), cap->stop_button()->isEnabled(),
                cap->pause_button()->isEnabled(), cap->resume_button()->isEnabled()};
    }
    std::string offset() const { return cap->offset_box()->text().toStdString(); }
    std::string size() const { return cap->size_box()->text().toStdString(); }

    titled_prompts prompts;
    std::unique_ptr<ui::animation_page> page;
    std::unique_ptr<ui::screen_capture_window> cap;
};

// Idle means only start is enabled.
constexpr button_states kIdle{true, false, false, false};

TEST_F(ScreenCaptureWindow, ShowingPutsTheRegionWindowsPlaceIntoTheBoxes) {
    // Before the window is shown, the boxes hold 100,10 and 320x240.
    EXPECT_EQ(offset(), "100,10");
    EXPECT_EQ(size(), "320x240");
    EXPECT_EQ(cap->windowTitle(), "ScreenCapture");
    EXPECT_EQ(buttons(), kIdle);

    cap->region_window()->setGeometry(50, 80, 300, 200);
    cap->show_capture();
    ASSERT_TRUE(test::wait_until([&] { return cap->region_window()->isVisible(); }));
    // A region window at (50,80) gives the offset 51,81, one pixel further in on each axis, while
    // the size 300x200 passes as it is. h, w, l and t hold the same four numbers.
    EXPECT_EQ(offset(), "51,81");
    EXPECT_EQ(size(), "300x200");
    EXPECT_EQ((std::array{cap->h, cap->w, cap->l, cap->t}), (std::array{200, 300, 51, 81}));
    EXPECT_TRUE(cap->region_window()->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(cap->region_window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(cap->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The middle is cut out of the window: the screen below shows through.
    EXPECT_FALSE(cap->region_window()->mask().contains(QPoint(150, 100)));
    EXPECT_TRUE(cap->region_window()->mask().contains(QPoint(150, 5))) << "the title strip";
}

TEST_F(ScreenCaptureWindow, DraggingTheTitleStripUpdatesTheOffsetWhenTheDragEnds) {
    cap->region_window()->setGeometry(50, 80, 300, 200);
    cap->show_capture();
    ASSERT_TRUE(test::wait_until([&] { return cap->region_window()->isVisible(); }));
    QWidget* strip = cap->region_window()->title_strip();
    // Pressing at (20,5) and moving to (60,35) shifts the window by (40,30), from (50,80) to
    // (90,110), during the drag.
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(20, 5));
    QTest::mouseMove(strip, QPoint(60, 35));
    EXPECT_EQ(cap->region_window()->pos(), QPoint(90, 110));
    EXPECT_EQ(offset(), "51,81") << "the box follows when the drag ends";
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(20, 5));
    // On release the box reads the new place plus one pixel: 91,111.
    EXPECT_EQ(offset(), "91,111");
    EXPECT_EQ(size(), "300x200");

    cap->region_window()->resize(410, 250);  // as the size grip does
    EXPECT_EQ(offset(), "91,111");
    EXPECT_EQ(size(), "410x250");
    // The size grip ends on the window's last pixel, 409,249 for a 410 x 250 window.
    EXPECT_EQ(cap->region_window()->size_grip()->geometry().bottomRight(), QPoint(409, 249));
}

TEST_F(ScreenCaptureWindow, WithoutAnX11ScreenStartGivesAClearMessageAndNothingStarts) {
    cap->show_capture();
    const frame_counters before = ws->counters();
    // With no X11 screen the start is refused with one message whose caption names FFmpeg. The
    // frame counters and the output file show that nothing was captured.
    cap->start_button()->click();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].contains("X11")) << prompts.messages[0].toStdString();
    EXPECT_TRUE(prompts.messages[0].contains("offscreen")) << prompts.messages[0].toStdString();
    EXPECT_TRUE(prompts.titles[0].startsWith("Pixora screen capture, FFmpeg "));
    EXPECT_FALSE(cap->recording());
    EXPECT_EQ(buttons(), kIdle);
    EXPECT_TRUE(cap->region_window()->isVisible())
        << "the region window is back to be placed again";

    // Stop, pause and resume of a recording that never began change nothing.
    for (auto click : {&ui::screen_capture_window::on_pause_clicked,
                       &ui::screen_capture_window::on_resume_clicked,
                       &ui::screen_capture_window::on_stop_clicked}) {
        (cap.get()->*click)();
        EXPECT_EQ(buttons(), kIdle);
        EXPECT_EQ(cap->FPauseFlag, 0);
    }
    EXPECT_EQ(ws->counters(), before);
    EXPECT_EQ(frames_in_file(), 0u);
}

TEST_F(ScreenCaptureWindow, TypedBoxesThatAreNotARegionAreRefused) {
    const struct {
        const char* offset;
        const char* size;
        const char* message_part;
    } cases[] = {
        {"100,10", "abc", "宽x高"},     {"100,10", "0x240", "宽x高"},
        {"100,10", "320x", "宽x高"},    {"-5,10", "320x240", "左,上"},
        {"100;10", "320x240", "左,上"}, {"99999999999,1", "320x240", "左,上"},
    };  // told in the interface language, Chinese here
    // Each case has one bad box and expects one message naming that box's format. The bad sizes
    // are letters, a zero width and a missing height; the bad offsets are negative, use a
    // semicolon, or have eleven digits.
    cap->show_capture();
    for (const auto& c : cases) {
        prompts.messages.clear();
        cap->offset_box()->setText(c.offset);
        cap->size_box()->setText(c.size);
        cap->start_button()->click();
        ASSERT_EQ(prompts.messages.size(), 1) << c.offset << " " << c.size;
        EXPECT_TRUE(prompts.messages[0].contains(QString::fromUtf8(c.message_part)))
            << prompts.messages[0].toStdString();
        EXPECT_FALSE(cap->recording());
        EXPECT_EQ(buttons(), kIdle);
    }
}

TEST_F(ScreenCaptureWindow, SaveVideoAsksForTheMp4FileFirst) {
    // Without H.264 support in FFmpeg the save box is disabled and the rest of the test is
    // skipped.
    if (!screen_capture::can_save_mp4()) {
        EXPECT_FALSE(cap->save_box()->isEnabled());
        GTEST_SKIP() << "this FFmpeg cannot write H.264";
    }
    cap->show_capture();
    // With saving checked, start first asks for the file with the MP4 filter, the suffix mp4 and
    // the start name screen_capture.mp4. The chosen path goes into the output box.
    cap->save_box()->setChecked(true);
    prompts.save_answer = QString::fromStdString((projects / "rec.mp4").string());
    cap->start_button()->click();
    ASSERT_EQ(prompts.requests, QStringList{"MP4 format(*.mp4)"});
    EXPECT_EQ(prompts.save_suffix, "mp4");
    EXPECT_EQ(prompts.save_start, "screen_capture.mp4");
    EXPECT_EQ(cap->output_box()->text(), prompts.save_answer);

    // Asked again, the dialog starts from the file chosen before; a cancel
    // keeps it.
    prompts.save_answer.clear();
    cap->start_button()->click();
    EXPECT_EQ(prompts.save_start, QString::fromStdString((projects / "rec.mp4").string()));
    EXPECT_EQ(cap->output_box()->text().toStdString(), (projects / "rec.mp4").string());
    EXPECT_FALSE(std::filesystem::exists(projects / "rec.mp4")) << "nothing was recorded";
}

TEST_F(ScreenCaptureWindow, CloseHidesBothWindows) {
    cap->show_capture();
    ASSERT_TRUE(test::wait_until([&] { return cap->region_window()->isVisible(); }));
    // Close hides the region window too and leaves the buttons idle.
    cap->close_button()->click();
    EXPECT_FALSE(cap->isVisible());
    EXPECT_FALSE(cap->region_window()->isVisible());
    EXPECT_EQ(buttons(), kIdle);
}

TEST_F(ScreenCaptureWindow, Screenshots) {
    // Writes images of both windows through save_screenshot.
    cap->show_capture();
    test::save_screenshot(cap.get(), "screen_capture_window");
    test::save_screenshot(cap->region_window(), "screen_region_window");
}

}  // namespace
}  // namespace pixora
