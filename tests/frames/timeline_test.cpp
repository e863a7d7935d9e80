/*
 * Tests the timeline model without drawing. It covers mapping strip clicks to frames and updating
 * the frame counters, choosing the page from the slider value and strip width, and showing and
 * selecting layer rows. Each case builds a fresh timeline, so no state carries over between cases.
 */
#include "frames/timeline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace pixora {
namespace {

TEST(Timeline, StripClickPicksTheFrameAndSetsTheRgbAndWPositions) {
    struct Case {
        const char* what;
        // hit is the frame the click should select, or nullopt for a miss.
        std::int64_t current;  // slider value before the click
        int x;
        std::int64_t total;
        std::optional<std::int64_t> hit;
    };
    // Cells are 10 pixels wide, so x 45 is cell 4. Slider 80 is on page 1, so x 5 is frame 77.
    // With total 3, frame 4 does not exist, and x 771 falls in the margin past 770.
    const Case cases[] = {
        {"frame 4 on page 0", 0, 45, 25, 4},
        {"left edge of the first cell", 0, 0, 25, 0},
        {"page 1 starts at frame 77", 80, 5, 200, 77},
        {"past the last frame", 0, 45, 3, std::nullopt},
        {"left of the strip", 0, -3, 25, std::nullopt},
        {"right margin, no cell", 0, 771, 1000, std::nullopt},
    };
    for (const Case& t : cases) {
        timeline tl;
        tl.set_strip_width(775);  // 77 cells and a 5-pixel margin
        tl.slider_changed(t.current);
        // The first two fields are the RGB and W positions, the third is left alone, and the last
        // is the frame total that limits a hit.
        frame_counters c{30, 30, 9, t.total};
        EXPECT_EQ(tl.strip_click(t.x, c), t.hit) << t.what;
        if (t.hit) {
            EXPECT_EQ(tl.d_frames(), *t.hit) << t.what;
            // A hit moves the slider to the frame and sets both positions to the one-based frame
            // number.
            EXPECT_EQ(c, (frame_counters{*t.hit + 1, *t.hit + 1, 9, t.total})) << t.what;
        } else {
            // A miss leaves the slider and all counters as they were.
            EXPECT_EQ(tl.d_frames(), t.current) << t.what;
            EXPECT_EQ(c, (frame_counters{30, 30, 9, t.total})) << t.what;
        }
    }
}

TEST(Timeline, PagesFollowTheCurrentFrame) {
    timeline tl;
    EXPECT_EQ(tl.cells_per_page(), 77);  // the strip image starts 770 wide
    tl.slider_changed(154);
    // 154 / 77 gives page 2, which starts at frame 154, and the label is one-based.
    EXPECT_EQ(tl.frames_page(), 2);
    EXPECT_EQ(tl.first_frame_of_page(), 154);
    EXPECT_EQ(tl.current_frame_label(), "155");

    tl.slider_changed(-1);  // no frames: the slider sits at its maximum -1
    EXPECT_EQ(tl.frames_page(), 0);
    // Frame −1 shows as label 0.
    EXPECT_EQ(tl.current_frame_label(), "0");

    tl.set_strip_width(4);  // a window squeezed below one cell
    // The cell count is kept at one or more even when the width is below one cell.
    EXPECT_EQ(tl.cells_per_page(), 1);
    tl.slider_changed(3);
    // With one cell a page, the page number equals the frame.
    EXPECT_EQ(tl.frames_page(), 3);
}

TEST(Timeline, LayerRowsGrowToTwoAndTheSelectionStaysOnAShownRow) {
    timeline tl;
    std::uint8_t sel = 0;
    EXPECT_EQ(tl.layer_count(), 1);
    tl.select_layer(1, sel);  // W is not shown yet
    EXPECT_EQ(sel, 0);

    tl.layer_add(sel);
    tl.layer_add(sel);  // the add button stops at RGB and W
    EXPECT_EQ(tl.layer_count(), 2);
    // Row 2 is not shown, and the selection ends on row 1, the last shown row.
    tl.select_layer(2, sel);
    EXPECT_EQ(sel, 1);

    // Removing the W row moves the selection back to row 0.
    tl.layer_remove(sel);
    EXPECT_EQ(tl.layer_count(), 1);
    EXPECT_EQ(sel, 0);
    // With one row left, removing does nothing.
    tl.layer_remove(sel);
    EXPECT_EQ(tl.layer_count(), 1);
}

TEST(Timeline, LayerRectanglesShowRowsAndTheSelection) {
    timeline tl;
    std::uint8_t sel = 0;
    tl.layer_add(sel);
    tl.select_layer(1, sel);
    // Each entry holds whether the row is shown and its colour. The selected row is kSlateBlue,
    // and the third row is not shown.
    const layer_rect want[] = {
        {true, kLightSkyBlue},
        {true, kSlateBlue},
        {false, kLightSkyBlue},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tl.rect_state(i, sel), want[i]) << i;
    }
}

}  // namespace
}  // namespace pixora
