// The preview of the animation page: frames shown on the lamps, play and
// stop on the 25 ms timer, middle-button pan, wheel zoom, right click and
// the status text.
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>
#include <set>

#include "frames/preview_draw.h"
#include "tool_window_fixture.h"
#include "ui/animation/animation_page.h"

namespace pixora {
namespace {

using ui::animation_page;

class Preview : public test::tool_window_fixture {
  protected:
    void SetUp() override {
        tool_window_fixture::SetUp();
        // The page gets no parent, so the unique_ptr is its only owner and each test builds a
        // fresh one over the fixture's workspace `ws`.
        page = std::make_unique<animation_page>(*ws, nullptr);
        page->resize(900, 600);
        page->show();
        // The page must be visible before tests send events to its preview and read the pixels it
        // has drawn.
        ASSERT_TRUE(test::wait_until([&] { return page->isVisible(); }));
        // `image` is a non-owning pointer into the page's preview. It stays valid only while
        // `page` lives, so it must not be used after TearDown resets `page`.
        image = page->preview()->image();
    }
    void TearDown() override { page.reset(); }

    // Builds the held-buttons state Qt expects. A release holds nothing, and a press holds `b`. A
    // move holds `b` while reporting NoButton as its own button. So `mouse(MouseMove, p,
    // Qt::MiddleButton)` is a middle-button drag, and `mouse(MouseMove, p, Qt::NoButton)` is a
    // plain hover.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton b) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                      : type == QEvent::MouseMove        ? Qt::MouseButtons(b)
                                                                         : b;
        QMouseEvent e(type, at, image->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : b, held, Qt::NoModifier);
        // `sendEvent` delivers synchronously, so the canvas can be read right after the call
        // returns.
        QApplication::sendEvent(image, &e);
    }
    // A delta of 120 is one wheel notch in Qt's angle units. The tests expect each notch to change
    // `suofang` by exactly 1.
    void wheel(int delta) {
        const QPointF at(40, 40);
        QWheelEvent e(at, image->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(image, &e);
    }
    // Where the lamp of cell (r, c) is drawn: its centre on the preview.
    QPoint centre(int r, int c) const {
        // Reads the preview surface's canvas, not the design canvas, because the lamps are drawn
        // there.
        const auto g = ws->preview_surface().get_canvas();
        const double step = g.pitch() * g.suofang;
        // The lamp for cell (r, c) sits at `left_top + index * step`, with `step = pitch *
        // suofang`. For example, with pitch 10, suofang 2 and `left_top` (5, 5), cell (1, 2) lands
        // at (45, 25).
        return QPoint(int(g.left_top.x + c * step), int(g.left_top.y + r * step));
    }
    QRgb lamp(int r, int c) const { return image->image().pixel(centre(r, c)); }

    std::unique_ptr<animation_page> page;
    test::prompt_log log;
    ui::bitmap_widget* image = nullptr;
};

TEST_F(Preview, TheSliderShowsItsFrameOnTheLamps) {
    with_frames(3);
    // Without this refresh the slider keeps its empty range (maximum -1, as the timeline test
    // shows), so `setValue` below would be clamped.
    update_Frames_redis(ws->counters(), page->frames());
    // The values go out of order (2, 0, 1), so each lamp colour must follow the slider's value
    // rather than just step forward.
    for (int k : {2, 0, 1}) {
        page->timeline()->slider()->setValue(k);
        const color_list_class c = cell(k, 1, 2);
        EXPECT_EQ(lamp(1, 2), make_argb(c.R, c.G, c.B)) << "frame " << k;
    }
    // The outline is drawn while stopped.
    const auto g = ws->preview_surface().get_canvas();
    // The row just above the first lamps, where the outline is drawn. Column 3's centre gives an x
    // that falls inside the grid.
    const int top = int(g.left_top.y - (g.cir_size * g.suofang + (g.jiange * int(g.suofang)) / 2));
    EXPECT_EQ(image->image().pixel(centre(0, 3).x(), top), kPreviewOutline);
}

TEST_F(Preview, PlayStepsThroughEveryFrameAndStopKeepsTheSlider) {
    with_frames(4);
    update_Frames_redis(ws->counters(), page->frames());
    std::set<int> seen;
    // QSlider emits `valueChanged` only when the value actually changes. Since the slider starts
    // at frame 0, 0 enters `seen` only after playback wraps.
    QObject::connect(page->timeline()->slider(), &QSlider::valueChanged,
                     [&](int v) { seen.insert(v); });
    // One click must set the playing state on both the page and its preview.
    page->timeline()->play_button()->click();
    EXPECT_TRUE(page->playing());
    EXPECT_TRUE(page->preview()->playing());
    // Wraps from the last frame back to 0.
    ASSERT_TRUE(test::wait_until([&] { return seen.size() == 4 && seen.count(0) == 1; }));
    page->timeline()->stop_button()->click();
    EXPECT_FALSE(page->playing());
    EXPECT_FALSE(page->preview()->playing());
    const int stopped_at = page->timeline()->slider()->value();
    // A predicate that never holds makes `wait_until` a plain 100 ms wait, which lets several 25
    // ms ticks pass. If the timer were still running, the slider value would move.
    test::wait_until([] { return false; }, 100);
    EXPECT_EQ(page->timeline()->slider()->value(), stopped_at);
    const color_list_class c = cell(stopped_at, 0, 0);
    EXPECT_EQ(lamp(0, 0), make_argb(c.R, c.G, c.B));
    EXPECT_TRUE(log.messages.isEmpty());
}

TEST_F(Preview, MiddleButtonPansAndWheelZoomsWithinLimits) {
    const auto before = ws->preview_surface().get_canvas();
    // A hover move at the press point comes first. The pan then follows the whole drag from (50,
    // 40) to (80, 61), which is (+30, +21), summed over both moves.
    mouse(QEvent::MouseMove, QPoint(50, 40), Qt::NoButton);
    mouse(QEvent::MouseButtonPress, QPoint(50, 40), Qt::MiddleButton);
    mouse(QEvent::MouseMove, QPoint(70, 55), Qt::MiddleButton);
    mouse(QEvent::MouseMove, QPoint(80, 61), Qt::MiddleButton);
    mouse(QEvent::MouseButtonRelease, QPoint(80, 61), Qt::MiddleButton);
    const auto panned = ws->preview_surface().get_canvas();
    EXPECT_EQ(panned.left_top.x, before.left_top.x + 30);
    EXPECT_EQ(panned.left_top.y, before.left_top.y + 21);
    // Panning the preview must leave the design canvas's offset equal to the grid's own.
    EXPECT_EQ(ws->design_surface().get_canvas().left_top, ws->grid().get_p_zcanvas().left_top)
        << "the design canvas keeps its own offset";

    const double z = panned.suofang;
    wheel(120);
    EXPECT_EQ(ws->preview_surface().get_canvas().suofang, z + 1);
    // Twenty more notches after the first pass any limit. The zoom stops at 11 on the way up and
    // at 0 on the way down.
    for (int i = 0; i < 20; ++i) {
        wheel(120);
    }
    EXPECT_EQ(ws->preview_surface().get_canvas().suofang, 11);
    for (int i = 0; i < 20; ++i) {
        wheel(-120);
    }
    EXPECT_EQ(ws->preview_surface().get_canvas().suofang, 0);
}

TEST_F(Preview, PointerShowsTheCellAndRightClickCancels) {
    QStringList status;
    QObject::connect(page.get(), &animation_page::status_changed,
                     [&](const QString& t) { status << t; });
    bool cancelled = false;
    QObject::connect(page.get(), &animation_page::cancelled, [&] { cancelled = true; });
    // The status text names the row and column exactly as passed to `centre`: row 2, column 3.
    mouse(QEvent::MouseMove, centre(2, 3), Qt::NoButton);
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.back(), test::u8("[2行 , 3列]"));

    // A pending key is set so the test can see the right press clear it back to `k_null`, besides
    // emitting `cancelled`.
    ws->design_tools().set_key_down(key_lock::k_select);
    mouse(QEvent::MouseButtonPress, centre(1, 1), Qt::RightButton);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(ws->design_tools().get_key_value(), key_lock::k_null);
}

TEST_F(Preview, CentreButtonBringsThePannedGridBack) {
    // The first call records the centred `left_top`. A drag of (+100, +100) then moves it away,
    // and the second call must restore exactly the same point.
    page->on_show_all_clicked();
    const auto centred = ws->preview_surface().get_canvas().left_top;
    mouse(QEvent::MouseButtonPress, QPoint(50, 40), Qt::MiddleButton);
    mouse(QEvent::MouseMove, QPoint(150, 140), Qt::MiddleButton);
    mouse(QEvent::MouseButtonRelease, QPoint(150, 140), Qt::MiddleButton);
    EXPECT_NE(ws->preview_surface().get_canvas().left_top, centred);
    bool design = false;
    // Replaces the hook so the test can see that the centre button also asks the design view to
    // recentre.
    page->recentre_design = [&] { design = true; };
    page->on_show_all_clicked();
    EXPECT_EQ(ws->preview_surface().get_canvas().left_top, centred);
    EXPECT_TRUE(design);
}

}  // namespace
}  // namespace pixora
