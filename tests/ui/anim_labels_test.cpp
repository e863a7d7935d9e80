// The current frame and the total beside the animation page's slider can be
// read on the page, in every language.
#include <QLabel>

#include "main_window_fixture.h"
#include "ui/animation/animation_page.h"

namespace pixora {
namespace {

using AnimationLabels = test::main_window_fixture;

// The largest difference in brightness between two pixels of the label as
// it appears in the window: text the user can read differs from its ground.
int contrast_on_screen(QWidget* window, QLabel* label) {
    const QImage shot = window->grab().toImage();
    const QRect area(label->mapTo(window, QPoint(0, 0)), label->size());
    int lo = 255;
    int hi = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int level = qGray(shot.pixel(x, y));
            lo = std::min(lo, level);
            hi = std::max(hi, level);
        }
    }
    return hi - lo;
}

TEST_F(AnimationLabels, FrameNumberAndTotalStandOutFromThePage) {
    start_with_project("labels");
    w->show_page(ui::main_window::animation_tab);
    for (language l : {language::cn, language::en, language::big}) {
        w->choose_language(l);
        ui::timeline_panel* timeline = w->animation()->timeline();
        ASSERT_TRUE(test::wait_until([&] { return timeline->isVisible(); }));
        EXPECT_GE(contrast_on_screen(w.get(), timeline->frame_label()), 120) << language_code(l);
        EXPECT_GE(contrast_on_screen(w.get(), timeline->total_label()), 120) << language_code(l);
        EXPECT_EQ(timeline->total_label()->text(), "TotalFrames:0");
    }
}

}  // namespace
}  // namespace pixora
