// The screen source end to end on a real X server (screen_capture_xvfb.sh
// runs these under xvfb-run with QT_QPA_PLATFORM=xcb; on any other platform
// they skip): a window of known colours is recorded through the capture
// window into the project's frames, pausing holds the counters, and "保存视频"
// also leaves a playable MP4.
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "sources/video/video_decoder.h"
#include "tool_window_fixture.h"
#include "ui/animation/animation_page.h"
#include "ui/sources/screen_capture_window.h"

namespace pixora {
namespace {

// Left half red, right half blue.
class two_colours : public QWidget {
  public:
    // Frameless tool window, so the area placed at (30,40) holds nothing but the two fills that
    // the capture region is laid over.
    two_colours() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(0, 0, width() / 2, height(), Qt::red);
        // The right fill takes width() - width() / 2 so an odd width leaves no unpainted column.
        // At 201 pixels, red covers columns 0-99 and blue covers 100-200.
        p.fillRect(width() / 2, 0, width() - width() / 2, height(), Qt::blue);
    }
};

// Passes when v lies within 40 of want on either side. For example, 225 counts as 255 but 214 does
// not.
bool near(std::uint8_t v, int want) {
    return std::abs(int(v) - want) <= 40;  // H.264 in yuv420p blurs a little
}

// Columns 0-3 of every row red, columns 6-9 blue (4 and 5 may blend).
template <class Colour>
void expect_red_left_blue_right(int rows, const Colour& at, const std::string& what) {
    // at(r, c) may return anything a structured binding splits into three values. Columns 4 and 5
    // are never checked because the red-blue border falls between them.
    for (int r = 0; r < rows; ++r) {
        for (int c : {0, 1, 2, 3, 6, 7, 8, 9}) {
            const auto [red, green, blue] = at(r, c);
            // With ten columns, c < 5 sends columns 0-3 to the red test and 6-9 to the blue one.
            // Green must be near 0 in both.
            const bool left = c < 5;
            EXPECT_TRUE(near(red, left ? 255 : 0) && near(green, 0) && near(blue, left ? 0 : 255))
                << what << " cell " << r << "," << c << " = " << int(red) << "," << int(green)
                << "," << int(blue);
        }
    }
}

// Each test starts with the coloured window on screen, an animation page on the fixture's
// workspace, and a capture window whose region lies over that coloured window.
class ScreenCaptureOnX11 : public test::tool_window_fixture {
  protected:
    void SetUp() override {
        // Off X11 the tests skip. If PIXORA_REQUIRE_X11 is set they fail instead, so a run meant
        // for X11 cannot pass by skipping.
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            if (std::getenv("PIXORA_REQUIRE_X11") != nullptr) {
                FAIL() << "meant to run on X11 but Qt runs on "
                       << QGuiApplication::platformName().toStdString();
            }
            GTEST_SKIP() << "needs an X server (run by screen_capture_xvfb.sh)";
        }
        // The project is created only after the platform check, so a skipped test builds nothing.
        tool_window_fixture::SetUp();
        target.setGeometry(30, 40, 200, 120);
        target.show();
        // Waiting for exposure makes the red and blue mapped on screen before any picture is
        // taken.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
        page = std::make_unique<ui::animation_page>(*ws, nullptr);
        cap = std::make_unique<ui::screen_capture_window>(*page, nullptr);
        cap->show_capture();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(cap->region_window()));
        // The region window over the coloured one: the region is (30,40) 200x120.
        cap->region_window()->setGeometry(29, 39, 200, 120);
        // Polled, since on X11 the move reaches the window and its offset box only after events
        // are handled.
        ASSERT_TRUE(test::wait_until([&] { return cap->offset_box()->text() == "30,40"; }));
        ASSERT_EQ(cap->size_box()->text(), "200x120");
    }
    void TearDown() override {
        // The capture window is released before the page, since it was given that page by
        // reference.
        cap.reset();
        page.reset();
    }
    // The count of pictures the capture window reports as stored in the frame file.
    std::int64_t stored() const { return cap->frames_status().stored; }
    // Generous: the machine may be busy with other builds.
    bool wait_for_frames(std::int64_t n) {
        return test::wait_until([&] { return stored() >= n; }, 30000);
    }
    // The order is start, stop, pause, resume, matching the expected arrays in the tests.
    std::array<bool, 4> buttons() const {
        return {cap->start_button()->isEnabled(), cap->stop_button()->isEnabled(),
                cap->pause_button()->isEnabled(), cap->resume_button()->isEnabled()};
    }
    void expect_frame_colours(std::int64_t k) {
        expect_red_left_blue_right(
            kRows,
            [&](int r, int c) {
                // cell returns the frame file's four bytes for the lamp. Only R, G and B are
                // compared, so the W byte is ignored.
                const color_list_class x = cell(k, r, c);
                return std::array{x.R, x.G, x.B};
            },
            "frame " + std::to_string(k));
    }

    // Constructed before SetUp runs, so any prompt raised while the fixture is built is recorded
    // too.
    test::prompt_log prompts;
    two_colours target;
    std::unique_ptr<ui::animation_page> page;
    std::unique_ptr<ui::screen_capture_window> cap;
};

TEST_F(ScreenCaptureOnX11, RecordsTheColoursUnderTheRegionIntoTheProjectsFrames) {
    cap->start_button()->click();
    ASSERT_TRUE(cap->recording()) << prompts.messages.join("\n").toStdString();
    // While recording, only stop and pause are enabled.
    EXPECT_EQ(buttons(), (std::array{false, true, true, false}));
    EXPECT_FALSE(cap->region_window()->isVisible()) << "the region window is not recorded";
    ASSERT_TRUE(wait_for_frames(15)) << stored();  // about one second

    cap->pause_button()->click();
    EXPECT_EQ(buttons(), (std::array{false, true, false, true}));
    // FPauseFlag reads 1 while paused.
    EXPECT_EQ(cap->FPauseFlag, 1);
    const frame_counters at_pause = ws->counters();
    // Nothing is still pending at the pause: the RGB counter already equals what the capture
    // window reports as stored.
    EXPECT_EQ(at_pause.rgb_TotalFrames, stored()) << "what came before the pause is stored";
    // A predicate that never holds makes wait_until a plain 400 ms wait. Any picture still
    // arriving would change the counters compared next.
    test::wait_until([] { return false; }, 400);  // six pictures' time
    EXPECT_EQ(ws->counters(), at_pause);

    cap->resume_button()->click();
    EXPECT_EQ(buttons(), (std::array{false, true, true, false}));
    // Three more pictures after resuming show that the count continues from the paused value.
    ASSERT_TRUE(wait_for_frames(at_pause.rgb_TotalFrames + 3));

    cap->stop_button()->click();
    EXPECT_FALSE(cap->recording());
    // After stop, only start is enabled again and the region window is back on screen.
    EXPECT_EQ(buttons(), (std::array{true, false, false, false}));
    EXPECT_TRUE(cap->region_window()->isVisible());
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join("\n").toStdString();

    // The RGB and z counters, the frames in the file and the stored count must all agree, with no
    // dropped pictures.
    const frame_counters& n = ws->counters();
    EXPECT_EQ(n.rgb_TotalFrames, stored());
    EXPECT_EQ(n.z_TotalFrames, stored());
    EXPECT_EQ(frames_in_file(), std::uint64_t(stored()));
    EXPECT_EQ(cap->frames_status().dropped, 0);
    // The status label starts with the stored count, e.g. "Frame number: 20; FPS: " when 20 are
    // stored.
    EXPECT_TRUE(
        cap->status_label()->text().startsWith(QString("Frame number: %1; FPS: ").arg(stored())))
        << cap->status_label()->text().toStdString();
    // Frame 2 and the last frame are checked against the colours. The last is z_TotalFrames - 1
    // because frames count from 0.
    for (std::int64_t k : {std::int64_t{2}, n.z_TotalFrames - 1}) {
        expect_frame_colours(k);
    }
    // Searches the whole project folder, subfolders included, for an .mp4 file.
    for (const auto& f : std::filesystem::recursive_directory_iterator(ws->p_savepath())) {
        EXPECT_NE(f.path().extension(), ".mp4") << "without 保存视频 no video is written";
    }
}

TEST_F(ScreenCaptureOnX11, SaveVideoAlsoWritesAPlayableMp4) {
    // The test needs MP4 writing to be available and fails rather than skips if it is not.
    ASSERT_TRUE(screen_capture::can_save_mp4());
    const std::filesystem::path mp4 = projects / "region.mp4";
    // The save dialog's answer, so the video lands in the projects folder as region.mp4.
    prompts.save_answer = QString::fromStdString(mp4.string());
    // The box is checked before start is clicked, so the whole recording goes to the video.
    cap->save_box()->setChecked(true);
    cap->start_button()->click();
    ASSERT_TRUE(cap->recording()) << prompts.messages.join("\n").toStdString();
    ASSERT_TRUE(wait_for_frames(10));
    cap->stop_button()->click();
    ASSERT_TRUE(std::filesystem::exists(mp4));

    // Asks the decoder for pictures at the grid's 10 x 8 size, the same as the frame file's
    // frames.
    video_decoder d(mp4, kCols, kRows);
    EXPECT_EQ(d.info().codec_name, "h264");
    int decoded = 0;
    while (d.next_picture()) {
        // Only the third decoded picture is checked for colours. The loop still runs to the end so
        // that every picture is counted.
        if (++decoded == 3) {
            expect_red_left_blue_right(
                kRows,
                [&](int r, int c) {
                    // get takes the column first, then the row.
                    const argb x = d.picture().get(c, r);
                    return std::array{argb_red(x), argb_green(x), argb_blue(x)};
                },
                "mp4 picture");
        }
    }
    const screen_frames_status s = cap->frames_status();
    // The video holds stored + dropped pictures. With 10 stored and 1 dropped, 11 must decode.
    EXPECT_EQ(decoded, s.stored + s.dropped) << "every recorded picture is in the video";
    // Writing the video leaves the frame file as before: its last frame still shows red and blue.
    expect_frame_colours(ws->counters().z_TotalFrames - 1);
}

TEST_F(ScreenCaptureOnX11, LeavingTheProjectStopsTheRecordingWithAMessage) {
    // The fixture's project file, reopened at the start of each case since every case leaves it.
    const std::filesystem::path show = ws->p_save_filename();
    std::filesystem::path other;  // the folder of the project opened instead
    struct leaving {
        const char* what;
        std::function<void()> act;
        const char* message;
    };
    // Both ways of leaving, a plain close and a close followed by a new project, must give the
    // same message.
    const leaving cases[] = {
        {"closed", [&] { ws->close_project(); }, "项目已关闭"},
        {"another opened",
         [&] {
             ws->close_project();
             // The other project has the same controller type and grid as the first.
             ASSERT_TRUE(create(*ws, request("other", "QK-SD-4", 0, 512, kRows, kCols)).ok);
             other = ws->p_savepath();
         },
         "项目已关闭"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ws->open_p(show);
        // Cleared so the size check below counts only this case's messages.
        prompts.messages.clear();
        cap->start_button()->click();
        ASSERT_TRUE(cap->recording()) << prompts.messages.join("\n").toStdString();
        ASSERT_TRUE(wait_for_frames(3));
        c.act();
        // Polled, because the recording may stop only after events run.
        ASSERT_TRUE(test::wait_until([&] { return !cap->recording(); }));
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_TRUE(prompts.messages[0].contains(QString::fromUtf8(c.message)))
            << prompts.messages[0].toStdString();
        EXPECT_EQ(buttons(), (std::array{true, false, false, false}));
        EXPECT_TRUE(cap->region_window()->isVisible());
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "dat"))
            << "no frame file outside a project";
    }
    // Confirms the second case ran and set other before its frame file is checked.
    ASSERT_FALSE(other.empty());
    EXPECT_FALSE(std::filesystem::exists(frame_file_path(other)))
        << "nothing stored into the other project";
}

}  // namespace
}  // namespace pixora
