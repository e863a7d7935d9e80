// The design canvas on a 1000 x 1000 grid: redraw, pan step, wiring and band delete.
#include <benchmark/benchmark.h>

#include "editing/canvas_redraw.h"
#include "editing/selection.h"
#include "editing/wiring.h"
#include "layout/bitmap_view.h"

namespace {

using namespace pixora;

// A workspace without a project file: 8 ports of 1024 lamps, a grid of the given size.
std::unique_ptr<workspace> big_layout(int rows, int cols, bool wired) {
    auto ws = std::make_unique<workspace>();
    ws->set_design_surface(1920, 1080);
    ws->params() = {0, 1024, 8, 1024, 0, 255, 255, 255, 255, 0};
    ws->build_grid(rows, cols);
    // The controller has to exist before wire_block can place lamps on it.
    ws->add_tcontroller(false);
    if (wired) {
        // The whole grid is wired in rows of S shape, starting at the left top corner.
        wire_block(*ws, {0, 0, rows, cols}, {walk_lines::rows, walk_shape::s},
                   walk_corner::left_top);
    }
    return ws;
}

void BM_RedrawCanvas(benchmark::State& state) {
    auto ws = big_layout(1000, 1000, true);
    owned_bitmap canvas(1920, 1080);
    for (auto _ : state) {
        // A full redraw of the 1920 x 1080 canvas with zero offsets.
        redraw_canvas(*ws, canvas.view(), 0, 0, 0);
    }
}
BENCHMARK(BM_RedrawCanvas)->Unit(benchmark::kMillisecond);

void BM_PanStep(benchmark::State& state) {
    auto ws = big_layout(1000, 1000, true);
    owned_bitmap canvas(1920, 1080);
    int step = 0;
    for (auto _ : state) {
        auto c = ws->design_surface().get_canvas();
        // The offset alternates +5 and -5, so the view swings back and forth and never drifts from
        // the grid.
        c.left_top.x += (step++ % 2 == 0) ? 5 : -5;
        ws->design_surface().set_canvas(c);
        redraw_canvas(*ws, canvas.view(), 0, 0, 0, true);
    }
}
BENCHMARK(BM_PanStep)->Unit(benchmark::kMillisecond);

void BM_Wire500x500(benchmark::State& state) {
    for (auto _ : state) {
        // Building the workspace is left untimed; a fresh unwired one is needed each time because
        // wiring changes it.
        state.PauseTiming();
        auto ws = big_layout(500, 500, false);
        state.ResumeTiming();
        wire_block(*ws, {0, 0, 500, 500}, {walk_lines::rows, walk_shape::s}, walk_corner::left_top);
        // Reading the controller count keeps the wiring's result in use.
        benchmark::DoNotOptimize(ws->TController().size());
    }
}
BENCHMARK(BM_Wire500x500)->Unit(benchmark::kMillisecond);

void BM_BandDelete10000(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh wired grid each time, since the delete removes lamps; the band from (100, 100)
        // to (200, 200) is its middle 100 x 100 cells.
        auto ws = big_layout(300, 300, true);
        state.ResumeTiming();
        keydown_del_twopress(*ws, {100, 100, 200, 200});
    }
}
BENCHMARK(BM_BandDelete10000)->Unit(benchmark::kMillisecond);

}  // namespace
