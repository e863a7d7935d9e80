// Showing one frame on the preview of a 1000 x 1000 lamp grid: the whole
// preview_frame (read, band copy, preview geometry in and out, drawing), and the
// band copy alone.
#include <benchmark/benchmark.h>

#include <vector>

#include "frames/frame_grid.h"
#include "frames/frame_pattern.h"
#include "frames/preview_bands.h"
#include "frames/preview_play.h"
#include "frames/preview_test_grid.h"
#include "layout/tp_data.h"
#include "support/temp_dir.h"

namespace {

using namespace pixora;

constexpr int kSide = 1000;
constexpr int kFrames = 4;

// The grid centred on a surface of the given size.
z_canvas_class canvas(double zoom, float width, float height) {
    z_canvas_class c = test::preview_canvas(kSide, kSide, zoom, {}, width, height);
    c.left_top = {width / 2 - c.can_w / 2.0f, height / 2 - c.can_h / 2.0f};
    return c;
}

struct preview_setup {
    test::temp_dir folder;
    lamp_grid grid;
    TP_data hy;
    owned_bitmap surface;

    // The design canvas at zoom 1 on 1024 x 768; the preview at `zoom` on a
    // surface of the given size.
    preview_setup(double zoom, int width, int height) : surface(width, height) {
        grid.set_p_zcanvas(canvas(1, 1024, 768));
        grid.set_bakdot();
        hy.set_canvas(canvas(zoom, float(width), float(height)));
        test::write_frames(folder.path(), frame_grid(kSide, kSide), kFrames);
    }
    preview_context ctx() { return {grid, hy, kSide, kSide, 0, folder.path()}; }
};

// Args: zoom, surface width, height, playing (1: no outline).
void BM_hy_paly(benchmark::State& state) {
    preview_setup s(double(state.range(0)), int(state.range(1)), int(state.range(2)));
    const bool playing = state.range(3) != 0;
    std::int64_t k = 0;
    for (auto _ : state) {
        preview_frame(s.ctx(), s.surface.view(), k++ % kFrames, playing);
        benchmark::DoNotOptimize(s.surface.pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_hy_paly)
    ->Args({1, 881, 346, 1})
    ->Args({1, 881, 346, 0})
    ->Args({0, 1100, 1100, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_copy_frame_to_grid(benchmark::State& state) {
    preview_setup s(1, 881, 346);
    const std::vector<std::uint8_t> frame(std::size_t{kSide} * kSide * 4, 7);
    for (auto _ : state) {
        copy_frame_to_grid(s.grid, frame);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_copy_frame_to_grid)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
