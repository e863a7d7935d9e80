// The timeline of the animation page against a real project: the refresh,
// the slider and its labels, strip clicks, and the layer panel.
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QToolButton>
#include <map>

#include "frames/timeline_draw.h"
#include "tool_window_fixture.h"
#include "ui/animation/animation_page.h"

namespace pixora {
namespace {

using ui::animation_page;
using Timeline = test::tool_window_fixture;

// Sends a press and then a release, each synchronously. The press holds `b` and the release holds
// nothing, so handlers that check the held buttons behave as for a real click.
void click(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton) {
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), b, b, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), b, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

TEST_F(Timeline, RefreshShowsTheFramesAndTheSliderPicksTheCurrentOne) {
    animation_page page(*ws, nullptr);
    auto* tl = page.timeline();
    // With no frames the slider's range is empty (maximum -1), and both labels read 0.
    EXPECT_EQ(tl->slider()->maximum(), -1);
    EXPECT_EQ(tl->frame_label()->text(), "0");
    EXPECT_EQ(tl->total_label()->text(), "TotalFrames:0");

    with_frames(25);
    // The refresh lowers `y_TotalFrames` to the frame total, here from 40 to 25.
    ws->counters().y_TotalFrames = 40;  // above the total: the refresh lowers it
    update_Frames_redis(ws->counters(), page.frames());
    EXPECT_EQ(tl->slider()->maximum(), 24);
    EXPECT_EQ(tl->total_label()->text(), "TotalFrames:25");
    EXPECT_EQ(ws->counters().y_TotalFrames, 25);
    // The label counts from 1, so slider value 0 shows "1" and 12 shows "13".
    EXPECT_EQ(tl->frame_label()->text(), "1");

    tl->slider()->setValue(12);
    EXPECT_EQ(tl->frame_label()->text(), "13");
    EXPECT_EQ(page.current_frame(), 12);
    // The cursor column (frame 12 of a 77-cell page) is marked over the row.
    const auto strip = tl->strip()->image();
    // Strip cells are 10 px wide, so frame k's middle is at x = 10k + 5. Frame 12 is at 125 (the
    // cursor), frame 3 is at 35 (filled), and frame 30 is at 305, past the 25 frames, so it is
    // empty.
    EXPECT_EQ(strip.pixel(10 * 12 + 5, 10), kCursorColour);
    EXPECT_EQ(strip.pixel(10 * 3 + 5, 10), kDodgerBlue);  // a filled cell
    EXPECT_EQ(strip.pixel(10 * 30 + 5, 10), 0u);          // beyond the frames
}

TEST_F(Timeline, StripClickChoosesACountedFrameAndMovesTheWritePositions) {
    animation_page page(*ws, nullptr);
    with_frames(10);
    ws->counters().y_TotalFrames = 2;
    update_Frames_redis(ws->counters(), page.frames());
    auto* tl = page.timeline();

    // x = 43 falls in cell 4, so the slider goes to 4. The RGB and W write counters become 5, one
    // past the chosen frame, while `y_TotalFrames` stays at 2.
    click(tl->strip(), QPoint(10 * 4 + 3, 8));
    EXPECT_EQ(tl->slider()->value(), 4);
    EXPECT_EQ(tl->frame_label()->text(), "5");
    EXPECT_EQ(ws->counters().rgb_TotalFrames, 5);
    EXPECT_EQ(ws->counters().w_TotalFrames, 5);
    EXPECT_EQ(ws->counters().y_TotalFrames, 2);

    // x = 403 is cell 40, past the 10 frames, so the click changes nothing.
    click(tl->strip(), QPoint(10 * 40 + 3, 8));  // beyond the last frame
    EXPECT_EQ(tl->slider()->value(), 4);
    EXPECT_EQ(ws->counters().rgb_TotalFrames, 5);
}

TEST_F(Timeline, LayerPanelAddsRemovesSelectsAndHovers) {
    animation_page page(*ws, nullptr);
    auto* layers = page.timeline()->layers();
    EXPECT_FALSE(layers->rect(0)->isHidden());
    EXPECT_TRUE(layers->rect(1)->isHidden());
    EXPECT_TRUE(layers->rect(2)->isHidden());

    layers->add_button()->click();
    // The second add is ignored beyond two rows, so `rect(2)` stays hidden.
    layers->add_button()->click();  // at most RGB and W
    EXPECT_FALSE(layers->rect(1)->isHidden());
    EXPECT_TRUE(layers->rect(2)->isHidden());
    EXPECT_EQ(page.timeline()->model().layer_count(), 2);

    // Selecting a row sets the design canvas's `list_RGBWY_p` to it. The selected row is outlined
    // in slate blue and the others in light sky blue.
    click(layers->rect(1), QPoint(5, 5));
    EXPECT_EQ(ws->design_surface().get_canvas().list_RGBWY_p, 1);
    EXPECT_EQ(layers->rect(1)->outline(), kSlateBlue);
    EXPECT_EQ(layers->rect(0)->outline(), kLightSkyBlue);
    // The W row appears on the strip.
    EXPECT_EQ(page.timeline()->strip()->image().pixel(20, 1 + 2 * 20), kLightSkyBlue);

    // Removing the selected W row moves the selection back to 0.
    layers->remove_button()->click();  // the selected W row goes: RGB is selected
    EXPECT_EQ(ws->design_surface().get_canvas().list_RGBWY_p, 0);
    EXPECT_EQ(layers->rect(0)->outline(), kSlateBlue);
    // The RGB row is never removed, so the count stays at 1.
    layers->remove_button()->click();  // the RGB row stays
    EXPECT_EQ(page.timeline()->model().layer_count(), 1);

    // Hover is driven by enter and leave events alone, with no mouse move.
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QApplication::sendEvent(layers->rect(0), &enter);
    EXPECT_TRUE(layers->rect(0)->hovered());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(layers->rect(0), &leave);
    EXPECT_FALSE(layers->rect(0)->hovered());
}

TEST_F(Timeline, RulerNumbersFollowThePage) {
    animation_page page(*ws, nullptr);
    with_frames(200);
    update_Frames_redis(ws->counters(), page.frames());
    auto* tl = page.timeline();
    const int cells = tl->model().cells_per_page();
    const QImage first_page = tl->ruler()->image().copy(0, 0, 60, 11);
    // `cells + 1` lies on page 1, counting from 0, so the ruler's numbers must differ from those
    // of page 0.
    tl->slider()->setValue(cells + 1);  // the second page
    EXPECT_EQ(tl->model().frames_page(), 1);
    EXPECT_NE(tl->ruler()->image().copy(0, 0, 60, 11), first_page);
    // Tick of every cell, longer at every tenth.
    EXPECT_EQ(tl->ruler()->image().pixel(1 + 5, 12), kLightSkyBlue);
    // The next cell's tick shows at row 17 but not at row 12. Only the page's first cell, at x =
    // 6, reaches row 12.
    EXPECT_EQ(tl->ruler()->image().pixel(1 + 10 + 5, 12), 0u);
    EXPECT_EQ(tl->ruler()->image().pixel(1 + 10 + 5, 17), kLightSkyBlue);
}

TEST_F(Timeline, TheMainWindowsToolbarReachesThePage) {
    animation_page page(*ws, nullptr);
    test::prompt_log log;
    using ui::tool_button;
    std::map<tool_button, std::unique_ptr<QToolButton>> buttons;
    for (const tool_button id :
         {tool_button::show_all, tool_button::frames_copy, tool_button::video, tool_button::effect,
          tool_button::text, tool_button::delete_frames, tool_button::multiply_frames}) {
        buttons[id] = std::make_unique<QToolButton>();
        // All buttons start disabled, so an enabled one shows that `connect_animation_toolbar`
        // connected it.
        buttons[id]->setEnabled(false);
    }
    // The lookup returns nullptr for any id not in the map.
    ui::connect_animation_toolbar(page, [&](tool_button id) -> QAbstractButton* {
        const auto it = buttons.find(id);
        return it == buttons.end() ? nullptr : it->second.get();
    });
    EXPECT_FALSE(buttons[tool_button::frames_copy]->isEnabled());  // "复制" has no action on frames
    const std::pair<tool_button, QWidget*> opens[] = {
        {tool_button::delete_frames, page.delete_dialog()},
        {tool_button::multiply_frames, page.multiply_dialog()},
        {tool_button::effect, page.effect_window()},
        {tool_button::text, page.text_window()}};
    for (const auto& [id, window] : opens) {
        EXPECT_TRUE(buttons[id]->isEnabled()) << int(id);
        buttons[id]->click();
        EXPECT_TRUE(window->isVisible()) << int(id);
        window->hide();
    }
    // The prompt log answers the media dialog with no file, so exactly one request is made and
    // nothing opens.
    buttons[tool_button::video]->click();  // the media dialog, answered with no file
    EXPECT_EQ(log.requests.size(), 1);
}

}  // namespace
}  // namespace pixora
