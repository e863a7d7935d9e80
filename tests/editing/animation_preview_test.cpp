/*
 * Tests animation_preview on the fixture's 120 x 80 surface: slider, play and stop, tick, wheel
 * zoom, middle-button pan, right-click cancel and show_all. Results are checked both in the
 * preview canvas geometry the workspace holds and in pixels of the surface. Pixels are read at
 * cell centres computed from the current preview canvas, so the checks follow pans and zooms.
 * Several tests confirm that the design canvas and the grid's design state stay as they were.
 */
#include "editing/animation_preview.h"

#include <gtest/gtest.h>

#include "animation_fixture_test.h"
#include "editing/selection.h"
#include "frames/frame_error.h"
#include "frames/preview_draw.h"

namespace pixora {
namespace {

class AnimationPreview : public test::animation_fixture {
  protected:
    double zoom() const { return ws->preview_surface().get_canvas().suofang; }
    point_f left_top() const { return ws->preview_surface().get_canvas().left_top; }
    // Everything of the grid the design canvas relies on: all but the play
    // colours, which the preview owns.
    std::vector<z_back_array_class> design_view_of_grid() const {
        std::vector<z_back_array_class> cells = ws->grid().cells();
        for (auto& c : cells) {
            c.dis_clor = {};
        }
        return cells;
    }
};

TEST_F(AnimationPreview, TickShowsTheSliderFrameThenWrapsToTheFirst) {
    with_frames(10);
    pv->slider_changed(9);
    pv->play();
    // The slider stood at 9, the last of 10 frames, so tick draws frame 9 and returns the position
    // for the next tick, wrapped to 0.
    EXPECT_EQ(pv->tick(), 0) << "the slider moves back to the first frame";
    EXPECT_EQ(ws->grid().get_arrayback_dot(5, 7).dis_clor, frame_cell(9, 5, 7));
    EXPECT_EQ(pixel(centre(5, 7)), rgb(frame_cell(9, 5, 7)));
    EXPECT_EQ(pv->tick(), 1);
    EXPECT_EQ(pixel(centre(5, 7)), rgb(frame_cell(0, 5, 7)));
}

TEST_F(AnimationPreview, SliderDrawsAtOnceOnlyWhileStopped) {
    with_frames(5);
    // While stopped, a slider change draws at once. While playing, it is only recorded. The next
    // tick draws frame 4, the last of 5, and returns 0.
    pv->slider_changed(3);
    EXPECT_EQ(pixel(centre(1, 1)), rgb(frame_cell(3, 1, 1)));
    pv->play();
    pv->slider_changed(4);
    EXPECT_EQ(pixel(centre(1, 1)), rgb(frame_cell(3, 1, 1))) << "the next tick draws it";
    EXPECT_EQ(pv->tick(), 0);
    EXPECT_EQ(pixel(centre(1, 1)), rgb(frame_cell(4, 1, 1)));
}

TEST_F(AnimationPreview, OutlineShowsOnlyWhileStopped) {
    with_frames(2);
    // Half of the 7-pixel cell, rounded down, is 3, so the corner is (32 - 3, 19 - 3). Playing
    // draws no outline, and stop redraws with it.
    const point_i corner{29, 16};  // left_top (32, 19) less half a cell
    pv->play();
    EXPECT_EQ(pixel(corner), kPreviewClear);
    pv->stop();
    EXPECT_EQ(pixel(corner), kPreviewOutline);
    EXPECT_FALSE(pv->playing());
}

TEST_F(AnimationPreview, WheelZoomStaysWithinZeroToEleven) {
    struct step {
        int from, delta;
        double to;
    };
    // Each 120 of wheel delta is one zoom step: 240 takes 3 to 5 and 99 moves nothing. Steps past
    // 0 or 11 are refused, and 1 and 10 reach those limits.
    for (const step& s : {step{0, -120, 0}, step{11, 120, 11}, step{1, -120, 0}, step{10, 120, 11},
                          step{3, 99, 3}, step{3, 240, 5}}) {
        pv->zoom_to(s.from);
        const point_f before = left_top();
        pv->move({60, 40});
        pv->wheel(s.delta);
        EXPECT_EQ(zoom(), s.to) << "zoom " << s.from << " wheel " << s.delta;
        if (s.to == s.from && s.delta / 100 != 0) {
            EXPECT_EQ(left_top(), before) << "a refused step changes nothing";
        }
    }
}

TEST_F(AnimationPreview, WheelKeepsTheCellUnderThePointer) {
    const point_i p = centre(2, 3);
    pv->move(p);
    // Zooming from 1 to 2 about the centre of cell (2, 3) keeps that cell under the pointer, as
    // the next move reports.
    pv->wheel(120);
    EXPECT_EQ(zoom(), 2);
    pv->move(p);
    EXPECT_EQ(pv->m_info_e(), (mouse_infoClass{2, 3}));
    EXPECT_EQ(pv->status_text(), "[2行 , 3列]");
}

TEST_F(AnimationPreview, MiddleDragPansThePreviewAndShowsOnlyTheOutlineMeanwhile) {
    with_frames(1);
    pv->stop();
    const auto design = ws->design_surface().get_canvas();
    pv->press(mouse_button::middle, {50, 50});
    pv->move({57, 55});
    // The move from the press point is (7, 5), added to left_top (32, 19). The outline corner at
    // (36, 21) is that point less 3.
    EXPECT_EQ(left_top(), (point_f{39, 24}));
    EXPECT_EQ(pixel(centre(0, 0)), kPreviewClear) << "no lamps during the pan";
    EXPECT_EQ(pixel({36, 21}), kPreviewOutline);
    pv->move({60, 55});
    // Panning is measured from the press point: (60, 55) - (50, 50) = (10, 5), giving (42, 24).
    EXPECT_EQ(left_top(), (point_f{42, 24}));
    pv->release(mouse_button::middle, {60, 55});
    EXPECT_EQ(pixel(centre(0, 0)), rgb(frame_cell(0, 0, 0)));
    // Releasing draws the lamps again, clears the middle-button count in the preview tools and
    // leaves the design canvas unchanged.
    EXPECT_EQ(ws->preview_tools().get_mouse(2).key_count, 0);
    EXPECT_EQ(ws->design_surface().get_canvas(), design);
    pv->move({70, 60});
    EXPECT_EQ(left_top(), (point_f{42, 24})) << "moves after the release do not pan";
}

TEST_F(AnimationPreview, LeavesTheDesignCanvasAsItWas) {
    with_frames(3);
    // Every kind of preview action is run below. Afterwards the design canvas, the grid's canvas
    // and every non-colour field of each cell must match.
    const auto design = ws->design_surface().get_canvas();
    const auto grid_canvas = ws->grid().get_p_zcanvas();
    const auto cells = design_view_of_grid();
    pv->slider_changed(2);
    pv->move(centre(1, 1));
    pv->wheel(240);
    pv->press(mouse_button::middle, {10, 10});
    pv->move({25, 13});
    pv->release(mouse_button::middle, {25, 13});
    pv->play();
    pv->tick();
    pv->show_all();
    EXPECT_EQ(ws->design_surface().get_canvas(), design);
    EXPECT_EQ(ws->grid().get_p_zcanvas(), grid_canvas);
    EXPECT_EQ(design_view_of_grid(), cells);
}

TEST_F(AnimationPreview, RightClickCancelsTheDesignToolAndSelection) {
    with_frames(1);
    int cancelled = 0;
    pv->on_cancel([&] { ++cancelled; });
    ws->design_tools().set_key_down(key_lock::k_select);
    select_lamp(*ws, 0, 0);
    ASSERT_FALSE(selection_empty(*ws));
    // The surface is filled first, so the clear pixel at (5, 5) afterwards shows a fresh clear and
    // redraw.
    surface.view().fill(0xDEADBEEF);
    pv->press(mouse_button::right, {5, 5});
    EXPECT_EQ(ws->design_tools().get_key_value(), key_lock::k_null);
    EXPECT_TRUE(selection_empty(*ws));
    EXPECT_FALSE(ws->grid().get_arrayback_dot(0, 0).sel_bool);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(pixel({5, 5}), kPreviewClear) << "cleared and redrawn";
    EXPECT_EQ(pixel(centre(0, 0)), rgb(frame_cell(0, 0, 0)));
}

TEST_F(AnimationPreview, AFailingTickStopsPlayback) {
    with_frames(2);
    pv->play();
    const auto file = frame_file_path(ws->p_savepath());
    std::filesystem::remove(file);
    // A directory stands where the frame file should be, so reading frames fails.
    std::filesystem::create_directory(file);  // unreadable in place of the frames
    // The error reaches the caller, and playback is stopped as well.
    EXPECT_THROW(pv->tick(), frame_error);
    EXPECT_FALSE(pv->playing());
}

TEST_F(AnimationPreview, ShowAllCentresTheGridAgain) {
    pv->press(mouse_button::middle, {0, 0});
    // Panning by (-30, 12) moves the grid off its centred left_top (32, 19), and show_all puts it
    // back.
    pv->move({-30, 12});
    pv->release(mouse_button::middle, {-30, 12});
    ASSERT_NE(left_top(), (point_f{32, 19}));
    pv->show_all();
    EXPECT_EQ(left_top(), (point_f{32, 19}));
    // Zoom 12 is above the limit of 11.
    EXPECT_THROW(pv->zoom_to(12), preview_error);
}

}  // namespace
}  // namespace pixora
