// The design canvas as the window runs it on a 1000 x 1000 wired grid: the
// dispatcher draws into QImage bits through bitmap_view, then the background,
// the overlay and the design image are composed as the widget paints them.
// A pan step and a rubber-band move must stay well inside a pointer-event
// interval (about 8 ms at 120 Hz).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "editing/canvas_dispatcher.h"
#include "editing/wiring.h"

namespace {

using namespace pixora;

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

bitmap_view view_of(QImage& img) {
    return {reinterpret_cast<std::uint32_t*>(img.bits()), img.width(), img.height(),
            img.bytesPerLine()};
}

struct canvas_rig {
    workspace ws;
    canvas_dispatcher d{ws};
    QImage canvas{kWidth, kHeight, QImage::Format_ARGB32};
    QImage overlay{kWidth, kHeight, QImage::Format_ARGB32};
    QImage screen{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};

    canvas_rig() {
        ws.set_design_surface(kWidth, kHeight);
        ws.params() = {0, 1024, 8, 1024, 0, 255, 255, 255, 255, 0};
        ws.build_grid(1000, 1000);
        ws.add_tcontroller(false);
        wire_block(ws, {0, 0, 1000, 1000}, {walk_lines::rows, walk_shape::s},
                   walk_corner::left_top);
        overlay.fill(Qt::transparent);
        d.set_surfaces(view_of(canvas), view_of(overlay));
        d.redraw();
    }
    // What design_canvas::paintEvent does for the whole widget.
    void paint() {
        QPainter p(&screen);
        p.fillRect(screen.rect(), QColor(0, 0, 36));
        p.drawImage(0, 0, overlay);
        p.drawImage(0, 0, canvas);
    }
};

void BM_UiPanStep(benchmark::State& state) {
    canvas_rig rig;
    rig.d.move({800, 500});
    rig.d.press(mouse_button::middle, {800, 500});
    int k = 0;
    for (auto _ : state) {
        rig.d.move({800 + (k++ % 2 == 0 ? 4 : 0), 500});
        rig.paint();
    }
    rig.d.release(mouse_button::middle, {800, 500});
}
BENCHMARK(BM_UiPanStep)->Unit(benchmark::kMillisecond);

void BM_UiRubberBandMove(benchmark::State& state) {
    canvas_rig rig;
    rig.d.choose_pattern(1);
    rig.d.move({300, 200});
    rig.d.press(mouse_button::left, {300, 200});
    int k = 0;
    for (auto _ : state) {
        rig.d.move({900 + k % 50, 700 + k % 30});
        ++k;
        rig.paint();
    }
}
BENCHMARK(BM_UiRubberBandMove)->Unit(benchmark::kMillisecond);

}  // namespace
